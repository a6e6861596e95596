/*
 * Walks a person's parent families with an explicit stack, giving each ancestor its Ahnentafel
 * number, then turns the sorted entries into report lines. collect_ancestors feeds
 * build_ahnentafel_lines, which uses ancestor_generation to find where each new generation begins
 * and put a heading there.
 */
#include "reports/ancestors.h"

#include <algorithm>
#include <bit>
#include <unordered_set>

#include <fmt/format.h>

#include "display/names.h"
#include "model/tree_lookup.h"
#include "reports/labels.h"

namespace zr::reports {
namespace {

constexpr std::uint32_t kAhnentafelGenerations = 6;

// The first parent family of the person that the tree holds.
const Family* first_parent_family(const Tree& tree, const Person& person) {
  // With no families, no lookup can succeed, so return at once.
  if (tree.families.empty()) return nullptr;
  for (const std::string& family_id : person.parent_families) {
    if (const Family* family = find_family(tree, family_id)) return family;
  }
  return nullptr;
}

std::string generation_heading(int generation) {
  switch (generation) {
    case 0: return "Subject";
    case 1: return "Parents";
    case 2: return "Grandparents";
    case 3: return "Great-grandparents";
    default: return fmt::format("Generation {}", generation + 1);
  }
}

}  // namespace

// bit_width is the highest set bit position plus one: 1 gives 0, 2 and 3 give 1, 5 gives 2; 0
// would give -1.
int ancestor_generation(std::uint64_t number) { return static_cast<int>(std::bit_width(number)) - 1; }

std::vector<AncestorEntry> collect_ancestors(const Tree& tree, std::string_view id, std::uint32_t generations) {
  std::vector<AncestorEntry> result;
  if (find_person(tree, id) == nullptr) return result;
  // The limit is 2^(generations+1): for 6 generations it is 128, so numbers up to 127 (generation
  // 6) are listed and only numbers below 64 are expanded.
  const std::uint64_t limit = std::uint64_t{2} << generations;
  std::vector<AncestorEntry> stack{{1, std::string(id)}};
  std::unordered_set<std::string> expanded;
  while (!stack.empty()) {
    AncestorEntry entry = std::move(stack.back());
    stack.pop_back();
    result.push_back(entry);
    // The parents would fall past the last generation, so the entry stays listed but is not
    // expanded.
    if (entry.number * 2 >= limit) continue;
    // A person reached twice is listed again under its new number but expanded only the first
    // time, which also ends any cycle.
    if (!expanded.insert(entry.id).second) continue;
    const Person* person = find_person(tree, entry.id);
    if (person == nullptr) continue;
    const Family* family = first_parent_family(tree, *person);
    if (family == nullptr) continue;
    const display::CoupleOrder slots = display::order_couple(tree, first_partner(*family), second_partner(*family));
    // The second-slot parent is pushed last, so it is popped and expanded first; that order
    // decides which number keeps a repeated person's ancestors.
    if (slots.husband) stack.push_back({entry.number * 2, std::string(*slots.husband)});
    if (slots.wife) stack.push_back({entry.number * 2 + 1, std::string(*slots.wife)});
  }
  // The stack yields depth-first order; sorting by number restores Ahnentafel order, and no number
  // occurs twice because only its one child pushes it.
  std::ranges::sort(result, {}, &AncestorEntry::number);
  return result;
}

std::vector<ReportLine> build_ahnentafel_lines(const Tree& tree, std::string_view id) {
  std::vector<ReportLine> lines;
  lines.push_back(
      {.text = fmt::format("Ahnentafel \xE2\x80\x94 {}", format_person_label(tree, id)), .size = 16, .bold = true});
  lines.push_back({.text = "", .size = 10});
  // -1 matches no generation, so the first entry always gets a heading.
  int previous = -1;
  for (const AncestorEntry& entry : collect_ancestors(tree, id, kAhnentafelGenerations)) {
    const int generation = ancestor_generation(entry.number);
    if (generation != previous) lines.push_back({.text = generation_heading(generation), .size = 12, .bold = true});
    previous = generation;
    lines.push_back(
        {.text = fmt::format("{}. {}", entry.number, format_person_label(tree, entry.id)), .size = 10, .indent = 4});
  }
  return lines;
}

}  // namespace zr::reports
