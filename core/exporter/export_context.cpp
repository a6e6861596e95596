#include "exporter/export_context.h"

#include <algorithm>
#include <unordered_set>

#include <tbb/parallel_for.h>

#include "places/resolve.h"
#include "text/text.h"

namespace zr::exporter {
namespace {

// Name key -> the first written form met for it. The same text recurs on
// many facts, so each distinct text is keyed once.
class UsedPlaces {
 public:
  void count(const std::optional<PlaceRef>& place) {
    if (!place || !seen_.insert(place->name).second) return;
    std::string key = text::name_key(place->name);
    if (key.empty()) return;
    forms_.try_emplace(std::move(key), text::trim(place->name));
  }

  std::vector<std::string> sorted_forms() && {
    std::vector<std::string> forms;
    forms.reserve(forms_.size());
    for (auto& [key, form] : forms_) forms.push_back(std::move(form));
    std::ranges::sort(forms);
    return forms;
  }

 private:
  std::unordered_set<std::string_view> seen_;  // texts of the tree, already counted
  std::unordered_map<std::string, std::string> forms_;
};

}  // namespace

std::vector<std::string> collect_used_places(const Tree& tree) {
  UsedPlaces used;
  for (const auto& [id, person] : tree.persons) {
    if (person.research) continue;
    if (person.birth) used.count(person.birth->place);
    if (person.death) used.count(person.death->place);
    for (const Event& e : person.events) used.count(e.place);
    for (const Attribute& a : person.attributes) used.count(a.place);
    for (const MarriageRecord& m : person.unresolved_links.marriages) {
      for (const Event& e : m.events) used.count(e.place);
    }
  }
  for (const auto& [id, family] : tree.families) {
    for (const Event& e : family.events) used.count(e.place);
  }
  return std::move(used).sorted_forms();
}

ExportContext build_export_context(const Tree& view, const places::Gazetteer& index) {
  ExportContext context;
  std::vector<std::string> used = collect_used_places(view);
  // Each text is looked up on its own; the lookups go on the pool.
  std::vector<const places::PlaceCoord*> found(used.size());
  tbb::parallel_for(std::size_t{0}, used.size(),
                    [&](std::size_t i) { found[i] = places::find_place_coord(index, used[i]); });
  for (std::size_t i = 0; i < used.size(); ++i) {
    const places::PlaceCoord* coord = found[i];
    std::string& place = used[i];
    if (coord == nullptr) continue;
    if (coord->region || coord->country) context.broader_names.emplace(place, BroaderNames{coord->region, coord->country});
    context.coordinates.emplace(std::move(place), Coordinates{coord->lat, coord->lon});
  }
  return context;
}

}  // namespace zr::exporter
