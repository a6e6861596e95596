/*
 * Builds the usage text and prints error messages with it. The report ids are taken from the
 * report table in table order and joined with "|" into the `report` line, so the usage text always
 * matches the registered reports. print_error_and_usage is the one place where an error message
 * reaches standard error.
 */
#include "app/usage.h"

#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "reports/report_table.h"
#include "text/console_text.h"

namespace zr::app {

std::string usage_text() {
  std::vector<std::string_view> ids;
  for (const reports::ReportDef& def : reports::report_table()) ids.push_back(def.id);
  return fmt::format(
      "usage: zarorederer-ode <vault> <command>\n"
      "commands:\n"
      "  validate                    quality audit (exit 1 when errors found)\n"
      "  stats                       vault statistics\n"
      "  export <out-file>           whole-tree export (format by extension)\n"
      "  report <id> <person> <out>  printable PDF; id = {};\n"
      "                              person = @xref@ or an exact full name\n"
      "also: zarorederer-ode install-maps   (historical era packs, no vault needed)",
      fmt::join(ids, "|"));
}

// The message is one line; what it quotes from notes, names or arguments
// shows without its control characters.
void print_error_and_usage(Console& console, std::string_view message) {
  // Only the message goes through ConsoleText; the usage text is fixed and printed as it is.
  console.err(fmt::format("error: {}\n{}\n", text::ConsoleText(message).view(), usage_text()));
}

}  // namespace zr::app
