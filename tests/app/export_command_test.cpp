/*
 * Checks how output_extension picks the extension of an output path, and that the export command
 * is found only with one argument and runs run_export.
 */
#include "app/export_command.h"

#include <gtest/gtest.h>

#include "app/commands.h"

namespace zr::app {
namespace {

TEST(ExportCommand, ExtensionOfTheOutputPath) {
  struct Case {
    std::string_view path;
    std::optional<std::string_view> extension;
  };
  // The extension is the text after the last dot of the last component, with its case kept. A name
  // whose only dot leads it, and the names . and .., have none, while a trailing dot gives an
  // empty one.
  const Case cases[] = {
      {"tree.ged", "ged"},         {"out/tree.GED", "GED"},
      {"a.b/tree.tar.ged", "ged"}, {"tree", std::nullopt},
      {"a.b/tree", std::nullopt},  {".hidden", std::nullopt},  // a leading dot alone starts no extension
      {"dir/.hidden.ged", "ged"},  {"tree.", ""},
      {"..", std::nullopt},        {"out/..", std::nullopt},
      {"", std::nullopt},          {"/", std::nullopt},
      {"out/tree.ged/", "ged"},  // the last component, trailing separators aside
  };
  for (const Case& c : cases) {
    EXPECT_EQ(output_extension(c.path), c.extension) << c.path;
  }
}

TEST(ExportCommand, InTheCommandTableWithOneArgument) {
  const CommandDef* def = find_command("export", 1);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->handler, &run_export);
  // Command lookup matches the exact argument count, so zero or two arguments find nothing.
  EXPECT_EQ(find_command("export", 0), nullptr);
  EXPECT_EQ(find_command("export", 2), nullptr);
}

}  // namespace
}  // namespace zr::app
