/*
 * Builds a descendants register: a depth-first walk from the subject labels each child under its
 * parent's label (1, 1.1, 1.2, 1.1.1), with siblings ordered by birth year. The report then
 * indents each entry by depth and adds one line per spouse from each own family. A shared recorded
 * set keeps each person at the first place the walk reaches it, which also ends cycles.
 */
#include "reports/descendants.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "dates/dates.h"
#include "model/tree_lookup.h"
#include "reports/labels.h"

namespace zr::reports {
namespace {

constexpr std::uint32_t kDeepestWalked = 5;

std::int32_t birth_year_key(const Tree& tree, std::string_view id) {
  const Person* person = find_person(tree, id);
  if (person != nullptr && person->birth && person->birth->date) {
    if (auto year = dates::hooked_year_of_date(*person->birth->date)) return *year;
  }
  // An unknown or unreadable year becomes the largest int32, so it sorts after every known year.
  return std::numeric_limits<std::int32_t>::max();
}

// The children of every own family of the person, each once, in the order met.
std::vector<std::string_view> child_list(const Tree& tree, const Person& person) {
  std::vector<std::string_view> children;
  if (tree.families.empty()) return children;
  std::unordered_set<std::string_view> seen;
  for (const std::string& family_id : person.own_families) {
    const Family* family = find_family(tree, family_id);
    if (family == nullptr) continue;
    for (const std::string& child : family->children) {
      // A child listed by two of the person's families appears once, at the place of the first
      // family.
      if (seen.insert(child).second) children.push_back(child);
    }
  }
  return children;
}

// "× {year} " from the family's first marriage event with a year, else "× ".
std::string marriage_prefix(const Family& family) {
  for (const Event& event : family.events) {
    if (event.kind != EventKind::Marriage) continue;
    if (event.date) {
      if (auto year = dates::hooked_year_of_date(*event.date)) return fmt::format("\xC3\x97 {} ", *year);
    }
    // Only the first marriage event counts: if it has no year, the prefix stays bare even when a
    // later marriage has one.
    break;
  }
  return "\xC3\x97 ";
}

}  // namespace

bool compare_by_birth_year(const Tree& tree, std::string_view a, std::string_view b) {
  const std::int32_t ya = birth_year_key(tree, a);
  const std::int32_t yb = birth_year_key(tree, b);
  if (ya != yb) return ya < yb;
  // Equal years, including two unknown ones, fall back to the byte order of the ids, so "I10"
  // comes before "I2".
  return a < b;
}

void visit_descendant(const Tree& tree, std::string_view id, std::string label, std::uint32_t depth,
                      std::unordered_set<std::string>& recorded, std::vector<DescendantEntry>& result) {
  // Checked before anything is recorded, so a person reached a second time is dropped together
  // with its whole subtree.
  if (!recorded.insert(std::string(id)).second) return;
  result.push_back({std::move(label), std::string(id), depth});
  // With kDeepestWalked at 5, persons at depth 6 are recorded, but their children are not visited.
  if (depth > kDeepestWalked) return;
  const Person* person = find_person(tree, id);
  if (person == nullptr) return;
  // Each birth year once, not once per comparison.
  std::vector<std::pair<std::int32_t, std::string_view>> children;
  for (std::string_view child : child_list(tree, *person)) children.emplace_back(birth_year_key(tree, child), child);
  // The (year, id) pairs sort as compare_by_birth_year orders: year first, then the bytes of the
  // id.
  std::ranges::stable_sort(children);
  // `result` grows below: the label is read from a copy.
  const std::string parent_label = result.back().label;
  std::size_t k = 0;
  for (const auto& [year, child] : children) {
    // k counts the sorted children from 1, so the third child of 1.2 is labelled 1.2.3; a child
    // that was already recorded still uses up its number, which leaves a gap.
    visit_descendant(tree, child, fmt::format("{}.{}", parent_label, ++k), depth + 1, recorded, result);
  }
}

std::vector<DescendantEntry> collect_descendants(const Tree& tree, std::string_view id) {
  std::vector<DescendantEntry> result;
  if (find_person(tree, id) == nullptr) return result;
  std::unordered_set<std::string> recorded;
  visit_descendant(tree, id, "1", 0, recorded, result);
  return result;
}

std::vector<ReportLine> build_register_lines(const Tree& tree, std::string_view id) {
  std::vector<ReportLine> lines;
  lines.push_back(
      {.text = fmt::format("Descendants \xE2\x80\x94 {}", format_person_label(tree, id)), .size = 16, .bold = true});
  lines.push_back({.text = "", .size = 10});
  for (DescendantEntry& entry : collect_descendants(tree, id)) {
    const float indent = static_cast<float>(entry.depth) * 5;
    lines.push_back({.text = fmt::format("{} {}", entry.label, format_person_label(tree, entry.id)),
                     .anchor = entry.id,
                     .size = 10,
                     .indent = indent,
                     .bold = entry.depth == 0});
    const Person* person = find_person(tree, entry.id);
    if (person == nullptr || tree.families.empty()) continue;
    for (const std::string& family_id : person->own_families) {
      const Family* family = find_family(tree, family_id);
      if (family == nullptr) continue;
      const auto spouse = spouse_in(*family, entry.id);
      // A family with no other partner gives no spouse line.
      if (!spouse) continue;
      lines.push_back(
          {marriage_prefix(*family) + format_person_label(tree, *spouse), std::nullopt, 9.5f, indent + 4, false});
    }
  }
  return lines;
}

}  // namespace zr::reports
