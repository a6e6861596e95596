#include "exporter/gedcom.h"

#include <optional>
#include <vector>

#include <tbb/parallel_invoke.h>
#include <tbb/parallel_sort.h>

#include "exporter/family_source_records.h"
#include "exporter/individual.h"
#include "exporter/text_values.h"
#include "parallel/ordered.h"
#include "text/text.h"

namespace zr::exporter {
namespace {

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
// each run into a text of its own, and put into the sink run by run: the
// same bytes as one writer going through them, never held whole.
template <class Record, class Write>
bool write_records(const TextSink& sink, const std::vector<const Record*>& records, const Tree& view,
                   const Pointers& pointers, const ExportContext& context, Write write) {
  constexpr std::size_t kRun = 256;
  constexpr std::size_t kWave = 64;  // runs
  // Place lines are kept per worker: a tree uses few place texts many times.
  parallel::PerWorker<PlaceLines> places(context);
  return parallel::ordered_waves<std::string>(
      records.size(), kRun, kWave,
      [&](std::size_t begin, std::size_t end, std::string& text) {
        text.clear();
        GedcomWriter w{text, view, pointers, places.local()};
        for (std::size_t i = begin; i < end; ++i) write(w, *records[i]);
      },
      [&](const std::string& text) { return sink(text); });
}

}  // namespace

void gedcom_write_header(std::string& out, const ProductIdentity& product) {
  out.append("0 HEAD\n");
  put_line(out, 1, "SOUR", without_white_space(product.display_name));
  put_line(out, 2, "VERS", product.version);
  put_line(out, 2, "NAME", product.display_name);
  out.append("1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n");
}

bool write_gedcom(const Tree& view, const ExportContext& context, const TextSink& sink) {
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

  std::string text;
  gedcom_write_header(text, product_identity());
  if (!sink(text)) return false;
  if (!write_records(sink, persons, view, pointers, context,
                     [](GedcomWriter& run, const Person& person) { gedcom_write_individual(run, person); }) ||
      !write_records(sink, families, view, pointers, context,
                     [](GedcomWriter& run, const Family& family) { gedcom_write_family(run, family); })) {
    return false;
  }
  text.clear();
  PlaceLines places(context);
  GedcomWriter w{text, view, pointers, places};
  const RepositoryXrefs repositories = make_repository_xrefs(view, pointers);
  for (const auto& [name, pointer] : repositories) gedcom_write_repository(text, pointer, name);
  for (const Source* source : sources) gedcom_write_source(w, *source, repositories);
  text.append("0 TRLR\n");
  return sink(text);
}

std::string export_gedcom(const Tree& view, const ExportContext& context) {
  std::string out;
  write_gedcom(view, context, [&](std::string_view text) {
    out.append(text);
    return true;
  });
  return out;
}

}  // namespace zr::exporter
