#pragma once
// The field loop shared by the strict readers of source, research and place
// notes: entry on a value, declared keys told apart from undeclared ones,
// repeated and missing keys, and the undeclared keys kept for `extra` (or
// read over and dropped).
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "yaml/reader.h"
#include "yaml/value.h"

namespace zr::notes::detail {

template <class T>
yaml::Result<void> store(T& dst, yaml::Result<T>&& r) {
  if (!r) return std::unexpected(std::move(r).error());
  dst = std::move(*r);
  return {};
}

// Reads the record at `r` (a mapping, or an empty value read as a mapping
// without keys; anything else "invalid type: ..., expected {expecting}").
// A declared key goes to `read_field(int field, const yaml::Reader& value)`
// once; a second time it is "duplicate field `name`" before its value is
// read. Undeclared keys go to `extra`, or are read over when `extra` is null.
// At the end a missing field of `required` is "missing field `name`".
template <class ReadField>
yaml::Result<void> read_fields(const yaml::Reader& r, std::string_view expecting,
                               yaml::RecordFields& fields, std::span<const int> required,
                               yaml::ExtraKeys* extra, ReadField&& read_field) {
  yaml::ExtraCollector kept;
  return yaml::read_record(
      r, expecting,
      [&](const yaml::Reader& key, const yaml::Reader& value) -> yaml::Result<void> {
        auto k = yaml::read_key_text(key);
        if (!k) return std::unexpected(std::move(k).error());
        int field = fields.identify(*k);
        if (field < 0) {
          if (extra == nullptr) return {};
          return kept.add(std::string(*k), value);
        }
        if (auto taken = fields.take(field); !taken) return taken;
        return read_field(field, value);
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
