/*
 * Formats and runs the `validate` command. run_validate audits the tree with the registered
 * thresholds and hands the audit a callable that loads the gazetteer, rather than loading it here.
 * format_validate_output builds the issue lines in parallel chunks, joins them in issue order and
 * appends the counts. Any error-level issue makes the exit status 1, but the output is still an
 * ordinary CommandOutput, not the error path.
 */
#include "app/validate_command.h"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "parallel/ordered.h"
#include "places/gazetteer.h"
#include "quality/audit.h"
#include "quality/thresholds.h"
#include "text/console_text.h"

namespace zr::app {

std::string_view issue_level_label(quality::IssueLevel level) {
  return level == quality::IssueLevel::Error ? "ERROR" : "warn ";
}

namespace {

// The message and each subject pass through console text because they quote notes and names. The
// parentheses are written even when there are no subjects, giving " ()".
void append_issue_line(std::string& out, const quality::Issue& issue) {
  fmt::format_to(std::back_inserter(out), "{} [{}] ", issue_level_label(issue.level), issue.code_word());
  text::append_console_text(out, issue.message);
  out += " (";
  for (std::size_t i = 0; i < issue.subjects.size(); ++i) {
    if (i != 0) out += ", ";
    text::append_console_text(out, issue.subjects[i]);
  }
  out += ")\n";
}

}  // namespace

std::string format_validate_output(std::span<const quality::Issue> issues) {
  // The lines are made in chunks on the pool and joined in order.
  constexpr std::size_t kChunk = 2048;
  // The callback gets a half-open range [begin, end) of issues and appends their lines to that
  // chunk's own string, so chunks share no output buffer.
  const std::vector<std::string> chunks = parallel::ordered_chunks<std::string>(
      issues.size(), kChunk, [&](std::size_t begin, std::size_t end, std::string& lines) {
        for (std::size_t i = begin; i < end; ++i) append_issue_line(lines, issues[i]);
      });
  // The 64 spare bytes leave room for the summary line appended after the chunks.
  std::size_t size = 64;
  for (const std::string& chunk : chunks) size += chunk.size();
  std::string text;
  text.reserve(size);
  for (const std::string& chunk : chunks) text += chunk;
  // Only the Error level counts as an error; every other level is counted as a warning by
  // subtraction.
  const auto errors = static_cast<std::size_t>(std::ranges::count_if(
      issues, [](const quality::Issue& issue) { return issue.level == quality::IssueLevel::Error; }));
  fmt::format_to(std::back_inserter(text), "{} issues ({} errors, {} warnings)\n", issues.size(), errors,
                 issues.size() - errors);
  return text;
}

CommandResult run_validate(CommandContext& ctx) {
  const std::vector<quality::Issue> issues = quality::run_quality_audit(
      *ctx.tree, [&] { return places::load_gazetteer(ctx.vault_folder, ctx.vault, ctx.place_notes); },
      quality::validation_thresholds());
  const bool any_error = std::ranges::any_of(
      issues, [](const quality::Issue& issue) { return issue.level == quality::IssueLevel::Error; });
  // With no issues at all, the status is 0 and the text is just "0 issues (0 errors, 0 warnings)".
  return CommandOutput{.status = any_error ? 1 : 0, .text = format_validate_output(issues)};
}

}  // namespace zr::app
