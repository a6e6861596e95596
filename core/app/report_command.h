#pragma once
// The `report <id> <person> <out>` command: one PDF report of one person.
#include <expected>
#include <string>
#include <string_view>

#include "app/command_context.h"
#include "model/tree.h"

namespace zr::app {

// The identity of the person the argument names: an identity of the tree
// (at-signs included), else the one person whose display name is exactly the
// argument. The message otherwise: "no such person: {}", or, for a name that
// two persons share, "\"{}\" is ambiguous — use the @xref@".
std::expected<std::string, std::string> resolve_person_argument(const Tree& tree, std::string_view argument);

// Finds the report, then the person (in the tree as loaded), lays the report
// out from the output view and writes it; "wrote {out} ({id} for {person})".
CommandResult run_report(CommandContext& ctx);

}  // namespace zr::app
