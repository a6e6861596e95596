#include "exporter/pointers.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

namespace zr::exporter {
namespace {

constexpr std::size_t kMaxPointerName = 20;

bool is_pointer_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

constexpr auto written_person = [](const Person& p) { return !p.research; };
constexpr auto every_record = [](const auto&) { return true; };

// Splits the written records of one kind: an identity that is a valid
// pointer no record of an earlier kind holds is kept (and taken); every
// other one needs a made pointer, in byte order.
template <class Map>
std::vector<const std::string*> keep_or_list(const Map& records, auto written,
                                             std::unordered_set<std::string_view>& taken) {
  std::vector<const std::string*> unfit;
  for (const auto& [id, record] : records) {
    if (!written(record)) continue;
    if (!is_valid_pointer(id) || taken.contains(std::string_view(id))) unfit.push_back(&id);
  }
  for (const auto& [id, record] : records) {
    if (written(record) && is_valid_pointer(id)) taken.insert(std::string_view(id));
  }
  std::ranges::sort(unfit, [](const std::string* a, const std::string* b) { return *a < *b; });
  return unfit;
}

}  // namespace

bool is_valid_pointer(std::string_view id) {
  if (id.size() < 3 || id.size() > kMaxPointerName + 2 || id.front() != '@' || id.back() != '@') return false;
  return std::ranges::all_of(id.substr(1, id.size() - 2), is_pointer_char);
}

Pointers::Pointers(const Tree& tree) {
  taken_.reserve(tree.families.size() + tree.persons.size() + tree.sources.size());
  // Families first: their identities are the loader's own "@F{n}@". A
  // person or source that holds an identity of an earlier kind gets a made
  // pointer, so no two records ever share one.
  const std::tuple<Kind, char, std::vector<const std::string*>> unfit[] = {
      {Kind::Family, 'F', keep_or_list(tree.families, every_record, taken_)},
      {Kind::Person, 'I', keep_or_list(tree.persons, written_person, taken_)},
      {Kind::Source, 'S', keep_or_list(tree.sources, every_record, taken_)},
  };
  for (const auto& [kind, letter, ids] : unfit) {
    std::size_t number = 0;
    for (const std::string* id : ids) remapped_[static_cast<std::size_t>(kind)].emplace(*id, make(letter, number));
  }

  sources_.reserve(tree.sources.size());
  for (const auto& [id, source] : tree.sources) {
    // A citation names a source by what stands between the at-signs.
    if (id.size() < 2 || id.front() != '@' || id.back() != '@') continue;
    sources_.emplace(std::string_view(id).substr(1, id.size() - 2), &of(Kind::Source, id));
  }
}

std::string Pointers::make(char letter, std::size_t& number) {
  std::string made;
  do {
    made = fmt::format("@{}{}@", letter, ++number);
  } while (taken_.contains(std::string_view(made)));
  taken_.insert(made_.emplace_back(made));
  return made;
}

const std::string* Pointers::source(std::string_view cited) const {
  auto it = sources_.find(cited);
  return it == sources_.end() ? nullptr : it->second;
}

}  // namespace zr::exporter
