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
      {"stats", 0, true},
      {"stats", 1, false},  // a known word with another count is malformed
      {"validate", 0, true},
      {"validate", 1, false},
      {"Validate", 0, false},
      {"Stats", 0, false},         // words are case-sensitive
      {"stats ", 0, false},        // and compared byte for byte
      {"install-maps", 0, false},  // only special as the first argument
      {"", 0, false},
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
