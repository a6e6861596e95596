#pragma once
// How the strict readers of source, research and place notes enter a
// record's value; its fields are then read through a yaml::FieldTable.
#include <string_view>
#include <utility>

#include "yaml/node_reader.h"
#include "yaml/value.h"

namespace zr::notes::detail {

// Enters a record's value: aliases followed; a mapping takes one level and
// goes to `visit(const yaml::Reader& map) -> Result<T>`; an empty value goes to
// `empty(const yaml::Reader& at) -> Result<T>`, taking no level; anything else
// is "invalid type: ..., expected {expecting}".
template <class T, class Visit, class Empty>
yaml::Result<T> read_struct(const yaml::Reader& r, std::string_view expecting, Visit&& visit, Empty&& empty) {
  auto res = r.resolved();
  if (!res) return std::unexpected(std::move(res).error());
  const yaml::Node& n = res->node();
  if (n.kind == yaml::NodeKind::Mapping) {
    auto entered = res->entered();
    if (!entered) return std::unexpected(std::move(entered).error());
    return visit(*entered);
  }
  if (!n.is_empty_plain()) return std::unexpected(res->place(yaml::invalid_type(n, expecting)));
  return res->place(empty(*res));
}

}  // namespace zr::notes::detail
