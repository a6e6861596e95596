#pragma once
// The `validate` command: the quality audit of the tree as loaded, one line
// per issue and a summary on standard output.
#include <span>
#include <string>

#include "app/command_context.h"
#include "quality/issue.h"

namespace zr::app {

// "ERROR" or "warn ": five characters either way.
std::string_view issue_level_label(quality::IssueLevel level);

// Every issue line, "{level} [{code}] {message} ({subjects joined by ", "})",
// then "{n} issues ({e} errors, {w} warnings)", each with a newline.
std::string format_validate_output(std::span<const quality::Issue> issues);

// Audits the tree with the registered limits and prints the result; exit
// code 1 when an error-level issue was found, else 0. Never the error path.
CommandResult run_validate(CommandContext& ctx);

}  // namespace zr::app
