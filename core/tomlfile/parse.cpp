/*
 * Parses TOML into a table after first refusing text nested deeper than kMaxNesting, reporting the
 * first place that is too deep; parser exceptions become ParseFault values.
 */
#include "tomlfile/parse.h"

#include <memory>

#include "tomlfile/nesting.h"

namespace zr::tomlfile {

std::expected<toml::table, ParseFault> parse(std::string_view text, std::string_view source_path) {
  if (const auto at = find_excess_nesting(text, kMaxNesting)) {
    toml::source_region where;
    where.begin = toml::source_position{at->line, at->column};
    where.end = where.begin;
    if (!source_path.empty()) where.path = std::make_shared<const std::string>(source_path);
    return std::unexpected(
        ParseFault{"nested deeper than " + std::to_string(kMaxNesting) + " levels", std::move(where)});
  }
  try {
    // This runs only after the depth check has passed.
    return toml::parse(text, source_path);
  } catch (const toml::parse_error& e) {
    return std::unexpected(ParseFault{std::string(e.description()), e.source()});
  }
}

}  // namespace zr::tomlfile
