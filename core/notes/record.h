#pragma once
// The field loop shared by the strict readers of source, research and place
// notes: entry on a value, declared keys told apart from undeclared ones,
// repeated and missing keys, and the undeclared keys kept for `extra` (or
// read over and dropped).
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "yaml/node_reader.h"
#include "yaml/value.h"

namespace zr::notes::detail {

template <class T>
yaml::Result<void> store(T& dst, yaml::Result<T>&& r) {
  if (!r) return std::unexpected(std::move(r).error());
  dst = std::move(*r);
  return {};
}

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

// The field loop over the entries of a record's mapping (already entered), or
// over an empty value as a mapping without entries. `identify(key)` tells a
// declared key (a field, read once by `read_field(int field, value)`; a second
// time it is "duplicate field `name`" before its value is read) from an
// undeclared one, which goes to `extra`, or is read over when `extra` is null.
// At the end a missing field of `required` is "missing field `name`".
template <class Identify, class ReadField>
yaml::Result<void> visit_fields(const yaml::Reader& map, Identify&& identify, yaml::RecordFields& fields,
                                std::span<const int> required, yaml::ExtraKeys* extra, ReadField&& read_field) {
  yaml::ExtraCollector kept;
  return yaml::visit_record(
      map,
      [&](const yaml::Reader& key, const yaml::Reader& value) -> yaml::Result<void> {
        auto k = identify(key);
        if (!k) return std::unexpected(std::move(k).error());
        if (!k->declared()) {
          if (extra == nullptr) return {};
          return kept.add(std::string(k->text), value);
        }
        if (auto taken = fields.take(k->field); !taken) return taken;
        return read_field(k->field, value);
      },
      [&]() -> yaml::Result<void> {
        if (auto req = fields.require(required); !req) return req;
        if (extra != nullptr) {
          auto built = std::move(kept).build();
          if (!built) return std::unexpected(std::move(built).error());
          *extra = std::move(*built);
        }
        return {};
      });
}

}  // namespace zr::notes::detail
