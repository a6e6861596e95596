#include "exporter/gedcom.h"

#include <algorithm>
#include <vector>

#include "exporter/individual.h"
#include "exporter/records.h"
#include "exporter/text_values.h"
#include "text/text.h"

namespace zr::exporter {
namespace {

// Rough bytes per record, so that the output grows rarely.
constexpr std::size_t kBytesPerPerson = 384;
constexpr std::size_t kBytesPerFamily = 160;
constexpr std::size_t kBytesPerSource = 320;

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
  std::string out;
  out.reserve(1024 + view.persons.size() * kBytesPerPerson + view.families.size() * kBytesPerFamily +
              view.sources.size() * kBytesPerSource);
  const Pointers pointers(view);
  PlaceLines places(context);
  GedcomWriter w{out, view, pointers, places};

  gedcom_write_header(out, product_identity());
  for (const Person* person : sorted_records(view.persons, [](const Person& p) { return !p.research; })) {
    gedcom_write_individual(w, *person);
  }
  for (const Family* family : sorted_records(view.families, [](const Family&) { return true; })) {
    gedcom_write_family(w, *family);
  }
  const RepositoryXrefs repositories = make_repository_xrefs(view);
  for (const auto& [name, pointer] : repositories) gedcom_write_repository(out, pointer, name);
  for (const Source* source : sorted_records(view.sources, [](const Source&) { return true; })) {
    gedcom_write_source(w, *source, repositories);
  }
  out.append("0 TRLR\n");
  return out;
}

std::string gedcom_exporter(const Tree& view, const ExportContext& context) { return export_gedcom(view, context); }

}  // namespace zr::exporter
