#include "exporter/export_context.h"

#include <algorithm>
#include <unordered_set>

#include "model/fact_walk.h"
#include "parallel/ordered.h"
#include "places/resolve.h"
#include "text/text.h"

namespace zr::exporter {
namespace {

// The distinct place texts of a run of records, in the order met, each with
// its name key: the same text recurs on many facts, so a run keys it once.
struct MetTexts {
  std::unordered_set<std::string_view> seen;
  std::vector<std::pair<std::string_view, std::string>> texts;  // text, name key

  void count(const std::optional<PlaceRef>& place) {
    if (!place || !seen.insert(place->name).second) return;
    texts.emplace_back(place->name, text::name_key(place->name));
  }
  // The places of a person's or a family's facts.
  template <class Record>
  void count_places_of(const Record& record) {
    for_each_fact_place(record, [this](const std::optional<PlaceRef>& place) { count(place); });
  }
};

template <class Map>
auto records_of(const Map& map) {
  std::vector<const typename Map::mapped_type*> records;
  records.reserve(map.size());
  for (const auto& [id, record] : map) records.push_back(&record);
  return records;
}

}  // namespace

std::vector<std::string> collect_used_places(const Tree& tree) {
  // Runs of records are keyed on the pool, then taken in the order of the
  // maps, so the form kept for a key is the one met first, as in one pass.
  const auto persons = records_of(tree.persons);
  const auto families = records_of(tree.families);
  // The persons, then the families, as one sequence.
  constexpr std::size_t kRun = 2048;
  const std::size_t n_persons = persons.size();
  std::vector<MetTexts> met = parallel::ordered_chunks<MetTexts>(
      n_persons + families.size(), kRun, [&](std::size_t begin, std::size_t end, MetTexts& run) {
        for (std::size_t i = begin; i < end; ++i) {
          if (i >= n_persons) {
            run.count_places_of(*families[i - n_persons]);
          } else if (!persons[i]->research) {
            run.count_places_of(*persons[i]);
          }
        }
      });

  std::unordered_set<std::string_view> seen;
  std::unordered_map<std::string, std::string> forms;  // name key -> the first written form met
  for (MetTexts& run : met) {
    for (auto& [place, key] : run.texts) {
      if (!seen.insert(place).second || key.empty()) continue;
      forms.try_emplace(std::move(key), text::trim(place));
    }
  }
  std::vector<std::string> sorted;
  sorted.reserve(forms.size());
  for (auto& [key, form] : forms) sorted.push_back(std::move(form));
  std::ranges::sort(sorted);
  return sorted;
}

ExportContext build_export_context(const Tree& view, const places::Gazetteer& index) {
  ExportContext context;
  std::vector<std::string> used = collect_used_places(view);
  // Each text is looked up on its own; the lookups go on the pool.
  const std::vector<const places::PlaceCoord*> found = parallel::ordered_chunks<const places::PlaceCoord*>(
      used.size(), 1, [&](std::size_t i, std::size_t, const places::PlaceCoord*& coord) {
        coord = places::find_place_coord(index, used[i]);
      });
  for (std::size_t i = 0; i < used.size(); ++i) {
    const places::PlaceCoord* coord = found[i];
    std::string& place = used[i];
    if (coord == nullptr) continue;
    if (coord->region || coord->country)
      context.broader_names.emplace(place, BroaderNames{coord->region, coord->country});
    context.coordinates.emplace(std::move(place), Coordinates{coord->lat, coord->lon});
  }
  return context;
}

}  // namespace zr::exporter
