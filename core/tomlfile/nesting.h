#pragma once
// How deep a TOML text nests, measured on the text itself, so that a file
// nested deeper than the readers can take is refused before the parser (which
// descends once per level) sees it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zr::tomlfile {

// A place in the text, line and column from 1 (the column counts bytes).
struct TextPlace {
  std::uint32_t line = 1;
  std::uint32_t column = 1;
};

// The first place where `text` goes deeper than `limit` levels of tables,
// arrays and dotted-key parts, or none. The count never falls short of the
// depth the document has when parsed: each part of a table header counts
// twice (it may name an array of tables), and a dot in a number counts like
// one in a key. Strings and comments do not count. Not a syntax check: a
// text it passes may still be no TOML.
std::optional<TextPlace> find_excess_nesting(std::string_view text, int limit);

}  // namespace zr::tomlfile
