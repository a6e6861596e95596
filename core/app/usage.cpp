#include "app/usage.h"

#include <array>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace zr::app {
namespace {

// The ids of the report table, in table order.
constexpr std::array<std::string_view, 7> kReportIds = {
    "family_sheet", "ahnentafel", "register", "pedigree", "summary", "fan", "book"};

}  // namespace

std::string usage_text() {
  return fmt::format(
      "usage: zarorederer-ode <vault> <command>\n"
      "commands:\n"
      "  validate                    quality audit (exit 1 when errors found)\n"
      "  stats                       vault statistics\n"
      "  export <out-file>           whole-tree export (format by extension)\n"
      "  report <id> <person> <out>  printable PDF; id = {};\n"
      "                              person = @xref@ or an exact full name\n"
      "also: zarorederer-ode install-maps   (historical era packs, no vault needed)",
      fmt::join(kReportIds, "|"));
}

void print_error_and_usage(Console& console, std::string_view message) {
  console.err(fmt::format("error: {}\n{}\n", message, usage_text()));
}

}  // namespace zr::app
