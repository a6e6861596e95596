#include "exporter/gedcom.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <vector>

#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/parallel_sort.h>

#include "exporter/individual.h"
#include "exporter/family_source_records.h"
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
  // Identities are distinct keys, so the order is the one a sequential sort gives.
  tbb::parallel_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
  return sorted;
}

// The records, in their order, written by the workers in runs of records,
// each run into a text of its own, then joined: the same bytes as one writer
// going through them. The runs go in waves whose texts are reused, so the
// output is held about once, not twice.
template <class Record, class Write>
void write_records(std::string& out, const std::vector<const Record*>& records, const Tree& view,
                   const Pointers& pointers, const ExportContext& context, Write write) {
  constexpr std::size_t kRun = 256;
  constexpr std::size_t kWave = 64;  // runs
  std::vector<std::string> texts(kWave);
  // Place lines are kept per worker: a tree uses few place texts many times.
  tbb::enumerable_thread_specific<PlaceLines> places(context);
  for (std::size_t first = 0; first < records.size(); first += kRun * kWave) {
    const std::size_t runs = std::min(kWave, (records.size() - first + kRun - 1) / kRun);
    tbb::parallel_for(std::size_t{0}, runs, [&](std::size_t r) {
      const std::size_t begin = first + r * kRun, end = std::min(records.size(), begin + kRun);
      std::string& text = texts[r];
      text.clear();
      GedcomWriter w{text, view, pointers, places.local()};
      for (std::size_t i = begin; i < end; ++i) write(w, *records[i]);
    });
    for (std::size_t r = 0; r < runs; ++r) out.append(texts[r]);
  }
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
  // The record orders and the pointer map are made side by side.
  std::vector<const Person*> persons;
  std::vector<const Family*> families;
  std::vector<const Source*> sources;
  std::optional<Pointers> made;
  tbb::parallel_invoke([&] { persons = sorted_records(view.persons, [](const Person& p) { return !p.research; }); },
                       [&] { families = sorted_records(view.families, [](const Family&) { return true; }); },
                       [&] { sources = sorted_records(view.sources, [](const Source&) { return true; }); },
                       [&] { made.emplace(view); });
  Pointers& pointers = *made;
  std::string out;
  out.reserve(kBytesPerRecord + estimated_size(persons) + estimated_size(families) +
              sources.size() * kBytesPerRecord);
  PlaceLines places(context);
  GedcomWriter w{out, view, pointers, places};

  gedcom_write_header(out, product_identity());
  write_records(out, persons, view, pointers, context,
                [](GedcomWriter& run, const Person& person) { gedcom_write_individual(run, person); });
  write_records(out, families, view, pointers, context,
                [](GedcomWriter& run, const Family& family) { gedcom_write_family(run, family); });
  const RepositoryXrefs repositories = make_repository_xrefs(view, pointers);
  for (const auto& [name, pointer] : repositories) gedcom_write_repository(out, pointer, name);
  for (const Source* source : sources) gedcom_write_source(w, *source, repositories);
  out.append("0 TRLR\n");
  return out;
}

std::string gedcom_exporter(const Tree& view, const ExportContext& context) { return export_gedcom(view, context); }

}  // namespace zr::exporter
