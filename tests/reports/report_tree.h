#pragma once
// Small trees made by hand for the report tests, and readers of page
// operations.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/tree.h"
#include "reports/page.h"

namespace zr::reports::fixture {

inline Event dated(EventKind kind, std::optional<std::string> date, std::optional<std::string> place = std::nullopt) {
  Event e = Event::empty(kind);
  e.date = std::move(date);
  if (place) e.place = PlaceRef{*place, std::nullopt};
  return e;
}

// A person under `id` with display name `name`; years give "YYYY-01-01" births and deaths.
inline Person& add_person(Tree& tree, const std::string& id, const std::string& name, Sex sex = Sex::Unknown,
                          std::optional<int> born = std::nullopt, std::optional<int> died = std::nullopt) {
  Person& p = tree.persons[id];
  p.id = id;
  p.display_name = name;
  p.sex = sex;
  if (born) p.birth = dated(EventKind::Birth, std::to_string(*born) + "-01-01");
  if (died) p.death = dated(EventKind::Death, std::to_string(*died) + "-01-01");
  return p;
}

// A family "@F{n}@" of the partners (first slot `a`, second `b`) and the
// children, linked into the persons' family lists when they are in the tree.
inline Family& add_family(Tree& tree, int n, const std::string& a, std::optional<std::string> b,
                          std::initializer_list<std::string> children = {}) {
  const std::string id = "@F" + std::to_string(n) + "@";
  Family& f = tree.families[id];
  f.id = id;
  f.partner_a = a;
  f.partner_b = std::move(b);
  f.children = children;
  for (const std::string* partner : {&f.partner_a, f.partner_b ? &*f.partner_b : nullptr}) {
    if (partner == nullptr) continue;
    auto it = tree.persons.find(*partner);
    if (it != tree.persons.end()) it->second.own_families.push_back(id);
  }
  for (const std::string& child : f.children) {
    auto it = tree.persons.find(child);
    if (it != tree.persons.end()) it->second.parent_families.push_back(id);
  }
  return f;
}

// The texts of the text runs of a page, in order.
inline std::vector<std::string> runs_of(const std::vector<PageOp>& ops) {
  std::vector<std::string> runs;
  for (const PageOp& op : ops) {
    if (const auto* run = std::get_if<TextRun>(&op)) runs.push_back(run->text);
  }
  return runs;
}

template <class Op>
std::vector<Op> ops_of(const std::vector<PageOp>& ops) {
  std::vector<Op> found;
  for (const PageOp& op : ops) {
    if (const auto* one = std::get_if<Op>(&op)) found.push_back(*one);
  }
  return found;
}

inline float mm(float v) { return v * kMmToPt; }

}  // namespace zr::reports::fixture
