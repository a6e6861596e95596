// libFuzzer target: a text through the three TOML readers of the program (the
// vault's calendar and counters, the settings), with a few properties checked
// on the way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "calendar/custom.h"
#include "config/config.h"
#include "text/utf8.h"
#include "tomlfile/parse.h"
#include "vault/counters.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// The depth of the deepest value, walked without recursion.
int depth_of(const toml::table& root) {
  int deepest = 0;
  std::vector<std::pair<const toml::node*, int>> todo{{&root, 0}};
  while (!todo.empty()) {
    auto [node, depth] = todo.back();
    todo.pop_back();
    deepest = std::max(deepest, depth);
    if (const toml::table* t = node->as_table()) {
      for (auto&& [k, v] : *t) todo.emplace_back(&v, depth + 1);
    } else if (const toml::array* a = node->as_array()) {
      for (const toml::node& v : *a) todo.emplace_back(&v, depth + 1);
    }
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Every reader refuses a text that is not UTF-8 before parsing it.
  if (!zr::text::utf8::is_valid(text)) return 0;

  // The bound on the text never falls short of the parsed depth.
  if (auto root = zr::tomlfile::parse(text)) check(depth_of(*root) <= zr::tomlfile::kMaxNesting);

  // calendar.toml: a calendar that loads passes its rules.
  if (auto calendar = zr::calendar::parse_custom_calendar(text)) {
    check(zr::calendar::validate_custom_calendar(*calendar).has_value());
  } else {
    check(!calendar.error().empty());
  }

  // counters.toml: what was read is written so that it reads back the same.
  if (auto counters = zr::vault::parse_counters(text)) {
    auto written = zr::vault::counters_text(*counters);
    check(written.has_value());
    auto back = zr::vault::parse_counters(*written);
    check(back && *back == *counters);
  }

  // config.toml: an accepted file goes through both migrations.
  if (auto config = zr::config::parse_app_config(text)) {
    zr::config::migrate_legacy_app_keys(text, *config);
    zr::config::migrate_vault_path(*config, "Fuzz");
  }
  return 0;
}
