#include "exporter/pointers.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

namespace zr::exporter {
namespace {

constexpr std::size_t kMaxPointerName = 20;

bool is_pointer_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The identities of written records of one kind that are no valid pointers.
template <class Map>
std::vector<const std::string*> unfit_ids(const Map& records, auto written) {
  std::vector<const std::string*> unfit;
  for (const auto& [id, record] : records) {
    if (written(record) && !is_valid_pointer(id)) unfit.push_back(&id);
  }
  std::ranges::sort(unfit, [](const std::string* a, const std::string* b) { return *a < *b; });
  return unfit;
}

constexpr auto written_person = [](const Person& p) { return !p.research; };
constexpr auto every_record = [](const auto&) { return true; };

template <class Map>
void add_kept(const Map& records, auto written, std::unordered_set<std::string_view>& kept) {
  for (const auto& [id, record] : records) {
    if (written(record) && is_valid_pointer(id)) kept.insert(id);
  }
}

}  // namespace

bool is_valid_pointer(std::string_view id) {
  if (id.size() < 3 || id.size() > kMaxPointerName + 2 || id.front() != '@' || id.back() != '@') return false;
  return std::ranges::all_of(id.substr(1, id.size() - 2), is_pointer_char);
}

Pointers::Pointers(const Tree& tree) {
  const std::pair<char, std::vector<const std::string*>> unfit[] = {
      {'I', unfit_ids(tree.persons, written_person)},
      {'F', unfit_ids(tree.families, every_record)},
      {'S', unfit_ids(tree.sources, every_record)},
  };
  if (std::ranges::any_of(unfit, [](const auto& kind) { return !kind.second.empty(); })) {
    // Made pointers must not meet a kept one, of any kind of record.
    std::unordered_set<std::string_view> kept;
    add_kept(tree.persons, written_person, kept);
    add_kept(tree.families, every_record, kept);
    add_kept(tree.sources, every_record, kept);
    for (const auto& [letter, ids] : unfit) {
      std::size_t number = 0;
      for (const std::string* id : ids) {
        std::string made;
        do {
          made = fmt::format("@{}{}@", letter, ++number);
        } while (kept.contains(made));
        remapped_.emplace(*id, std::move(made));
      }
    }
  }

  sources_.reserve(tree.sources.size());
  for (const auto& [id, source] : tree.sources) {
    // A citation names a source by what stands between the at-signs.
    if (id.size() < 2 || id.front() != '@' || id.back() != '@') continue;
    sources_.emplace(std::string_view(id).substr(1, id.size() - 2), &of(id));
  }
}

const std::string* Pointers::source(std::string_view cited) const {
  auto it = sources_.find(cited);
  return it == sources_.end() ? nullptr : it->second;
}

}  // namespace zr::exporter
