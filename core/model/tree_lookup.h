#pragma once
// Records of the tree by exact identity (framing at-signs included), and the
// partners a family records.
#include <optional>
#include <string>
#include <string_view>

#include "model/tree.h"

namespace zr {

// The person stored under exactly this identity, or null.
inline const Person* find_person(const Tree& tree, const std::string& id) {
  const auto it = tree.persons.find(id);
  return it == tree.persons.end() ? nullptr : &it->second;
}

// The same for a view: the maps hash whole strings, so it is copied first,
// unless there is nothing to find.
inline const Person* find_person(const Tree& tree, std::string_view id) {
  return tree.persons.empty() ? nullptr : find_person(tree, std::string(id));
}

inline const Family* find_family(const Tree& tree, const std::string& id) {
  const auto it = tree.families.find(id);
  return it == tree.families.end() ? nullptr : &it->second;
}

inline const Family* find_family(const Tree& tree, std::string_view id) {
  return tree.families.empty() ? nullptr : find_family(tree, std::string(id));
}

// The first partner slot of a family; empty only in a family made by hand.
inline std::optional<std::string_view> first_partner(const Family& family) {
  if (family.partner_a.empty()) return std::nullopt;
  return family.partner_a;
}

inline std::optional<std::string_view> second_partner(const Family& family) {
  if (!family.partner_b) return std::nullopt;
  return *family.partner_b;
}

// The other partner of a family in which `id` is the first or the second
// partner (the first tested first): the first partner when present and not
// `id`, else the second when present and not `id`. None when `id` is neither
// partner, or the family has no other.
inline std::optional<std::string_view> spouse_in(const Family& family, std::string_view id) {
  const auto a = first_partner(family);
  const auto b = second_partner(family);
  if (a != id && b != id) return std::nullopt;
  if (a && *a != id) return a;
  if (b && *b != id) return b;
  return std::nullopt;
}

}  // namespace zr
