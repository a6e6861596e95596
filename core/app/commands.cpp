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

constexpr std::array kCommands = {
    CommandDef{"stats", 0, &run_stats, false},
    CommandDef{"export", 1, &run_export, true, true},
    CommandDef{"report", 3, &run_report, true},
    CommandDef{"validate", 0, &run_validate, false},
};

}  // namespace

std::span<const CommandDef> command_table() { return kCommands; }

const CommandDef* find_command(std::string_view word, std::size_t arg_count) {
  for (const CommandDef& def : kCommands) {
    if (def.word == word && def.arg_count == arg_count) return &def;
  }
  return nullptr;
}

}  // namespace zr::app
