#include "exporter/gedcom.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "exporter/individual.h"
#include "exporter/records.h"
#include "exporter/text_values.h"
#include "text/text.h"

namespace zr::exporter {
namespace {

// Generous bytes per record and per fact, so that the output is reserved
// once: pages of the reserve that are never written cost no memory.
constexpr std::size_t kBytesPerRecord = 512;
constexpr std::size_t kBytesPerFact = 192;

template <class Record>
std::size_t estimated_size(const std::vector<const Record*>& records) {
  std::size_t bytes = 0;
  for (const Record* r : records) {
    bytes += kBytesPerRecord + kBytesPerFact * (r->events.size() + r->citations.size());
    if constexpr (std::is_same_v<Record, Person>) {
      bytes += kBytesPerFact * r->attributes.size() + (r->body ? r->body->size() : 0);
    }
  }
  return bytes;
}

std::string without_white_space(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (std::size_t len = text::white_space_at(text, i); len > 0) {
      i += len;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

// The records of a map in byte order of their identities.
template <class Map, class Keep>
auto sorted_records(const Map& records, Keep keep) {
  std::vector<const typename Map::mapped_type*> sorted;
  sorted.reserve(records.size());
  for (const auto& [id, record] : records) {
    if (keep(record)) sorted.push_back(&record);
  }
  std::ranges::sort(sorted, {}, [](const auto* record) -> const std::string& { return record->id; });
  return sorted;
}

}  // namespace

void gedcom_write_header(std::string& out, const ProductIdentity& product) {
  out.append("0 HEAD\n");
  put_line(out, 1, "SOUR", without_white_space(product.display_name));
  put_line(out, 2, "VERS", product.version);
  put_line(out, 2, "NAME", product.display_name);
  out.append("1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n");
}

std::string export_gedcom(const Tree& view, const ExportContext& context) {
  const auto persons = sorted_records(view.persons, [](const Person& p) { return !p.research; });
  const auto families = sorted_records(view.families, [](const Family&) { return true; });
  const auto sources = sorted_records(view.sources, [](const Source&) { return true; });
  std::string out;
  out.reserve(kBytesPerRecord + estimated_size(persons) + estimated_size(families) +
              sources.size() * kBytesPerRecord);
  Pointers pointers(view);
  PlaceLines places(context);
  GedcomWriter w{out, view, pointers, places};

  gedcom_write_header(out, product_identity());
  for (const Person* person : persons) gedcom_write_individual(w, *person);
  for (const Family* family : families) gedcom_write_family(w, *family);
  const RepositoryXrefs repositories = make_repository_xrefs(view, pointers);
  for (const auto& [name, pointer] : repositories) gedcom_write_repository(out, pointer, name);
  for (const Source* source : sources) gedcom_write_source(w, *source, repositories);
  out.append("0 TRLR\n");
  return out;
}

std::string gedcom_exporter(const Tree& view, const ExportContext& context) { return export_gedcom(view, context); }

}  // namespace zr::exporter
