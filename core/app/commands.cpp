/*
 * Holds the table of vault commands and finds a row by its word and argument count; the stats
 * handler is defined here and the others elsewhere.
 */
#include "app/commands.h"

#include <array>

#include "app/export_command.h"
#include "app/report_command.h"
#include "app/stats_output.h"
#include "app/validate_command.h"

namespace zr::app {
namespace {

CommandResult run_stats(CommandContext& ctx) {
  return CommandOutput{.status = 0, .text = format_stats(stats::compute_vault_stats(*ctx.tree))};
}

// A word is matched together with its argument count, so "export" with two arguments matches no
// row and gets a null from find_command.
constexpr std::array kCommands = {
    CommandDef{.word = "stats", .arg_count = 0, .handler = &run_stats},
    CommandDef{
        .word = "export", .arg_count = 1, .handler = &run_export, .reads_note_bodies = true, .reads_place_index = true},
    CommandDef{.word = "report", .arg_count = 3, .handler = &run_report, .reads_note_bodies = true},
    CommandDef{.word = "validate", .arg_count = 0, .handler = &run_validate},
};

}  // namespace

std::span<const CommandDef> command_table() { return kCommands; }

// A linear scan over the rows; the first row whose word and count both match is returned.
const CommandDef* find_command(std::string_view word, std::size_t arg_count) {
  for (const CommandDef& def : kCommands) {
    if (def.word == word && def.arg_count == arg_count) return &def;
  }
  return nullptr;
}

}  // namespace zr::app
