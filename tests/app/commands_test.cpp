#include "app/commands.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zr::app
