#pragma once
// The one way a TOML file is parsed: the nesting bound first, then the
// parser. Every TOML file the program reads (the vault's calendar and
// counters, the settings, the string table) goes through it.
#include <expected>
#include <string>
#include <string_view>

#include <toml++/toml.h>

namespace zr::tomlfile {

// Levels of tables, arrays and dotted keys a file may nest. Real files use a
// handful; the parser needs stack for every level, and the readers walk them.
inline constexpr int kMaxNesting = 100;

struct ParseFault {
  std::string description;    // the parser's words, or "nested deeper than 100 levels"
  toml::source_region where;  // where it was found; begin.line 0 when unknown
};

// The document's root table, or why the text is no TOML document it accepts.
// `source_path` names the file in the positions.
std::expected<toml::table, ParseFault> parse(std::string_view text, std::string_view source_path = {});

}  // namespace zr::tomlfile
