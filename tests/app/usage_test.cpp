/*
 * Pins the exact usage text of the command-line tool. It also checks that the error path writes
 * only to the error stream of a BufferConsole and leaves standard output empty.
 */
#include "app/usage.h"

#include <gtest/gtest.h>

namespace zr::app {
namespace {

constexpr std::string_view kUsage =
    "usage: zarorederer-ode <vault> <command>\n"
    "commands:\n"
    "  validate                    quality audit (exit 1 when errors found)\n"
    "  stats                       vault statistics\n"
    "  export <out-file>           whole-tree export (format by extension)\n"
    "  report <id> <person> <out>  printable PDF; id = "
    "family_sheet|ahnentafel|register|pedigree|summary|fan|book;\n"
    "                              person = @xref@ or an exact full name\n"
    "also: zarorederer-ode install-maps   (historical era packs, no vault needed)";

// The report line is split across two literals but is one line, which gives eight lines. The text
// ends without a newline, and the error path adds the final one itself.
TEST(CliUsage, TextIsTheEightLinesWithoutTrailingNewline) { EXPECT_EQ(usage_text(), kUsage); }

TEST(CliUsage, ErrorPathWritesMessageThenUsageOnStandardError) {
  BufferConsole console;
  print_error_and_usage(console, "vault not found: nowhere");
  EXPECT_EQ(console.out_text, "");
  // The message gets an "error: " prefix and its own newline before the usage text follows.
  EXPECT_EQ(console.err_text, "error: vault not found: nowhere\n" + std::string(kUsage) + "\n");
}

}  // namespace
}  // namespace zr::app
