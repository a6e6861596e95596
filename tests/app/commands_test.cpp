#include "app/commands.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "exporter/exporter_table.h"
#include "i18n/i18n.h"
#include "reports/report_table.h"

namespace zr::app {
namespace {

TEST(CliCommands, MatchesWordAndExactArgumentCount) {
  struct Case {
    std::string_view word;
    std::size_t args;
    bool found;
  };
  const Case cases[] = {
      {.word = "stats", .args = 0, .found = true},
      {.word = "stats", .args = 1, .found = false},  // a known word with another count is malformed
      {.word = "validate", .args = 0, .found = true},
      {.word = "validate", .args = 1, .found = false},
      {.word = "Validate", .args = 0, .found = false},
      {.word = "Stats", .args = 0, .found = false},         // words are case-sensitive
      {.word = "stats ", .args = 0, .found = false},        // and compared byte for byte
      {.word = "install-maps", .args = 0, .found = false},  // only special as the first argument
      {.word = "", .args = 0, .found = false},
  };
  for (const Case& c : cases) {
    const CommandDef* def = find_command(c.word, c.args);
    EXPECT_EQ(def != nullptr, c.found) << "'" << c.word << "' with " << c.args;
    if (def != nullptr) {
      EXPECT_EQ(def->word, c.word);
    }
  }
}

// The report and export commands offer their rows by these keys; a key the
// catalog lacks would show as the key itself.
TEST(CliCommands, EveryUiKeyTheCommandsNameIsInTheCatalog) {
  auto expect_in_catalog = [](std::string_view row, std::string_view key) {
    EXPECT_NE(i18n::translate(key), key) << row << " names " << key;
  };
  for (const reports::ReportDef& def : reports::report_table()) {
    expect_in_catalog(def.id, def.action_key);
    expect_in_catalog(def.id, def.description_key);
  }
  for (const exporter::ExporterDef& def : exporter::exporter_table()) expect_in_catalog(def.id, def.label_key);
}

}  // namespace
}  // namespace zr::app
