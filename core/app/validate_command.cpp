#include "app/validate_command.h"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "places/gazetteer.h"
#include "quality/audit.h"
#include "quality/thresholds.h"

namespace zr::app {

std::string_view issue_level_label(quality::IssueLevel level) {
  return level == quality::IssueLevel::Error ? "ERROR" : "warn ";
}

std::string format_issue_line(const quality::Issue& issue) {
  return fmt::format("{} [{}] {} ({})\n", issue_level_label(issue.level), issue.code_word(), issue.message,
                     fmt::join(issue.subjects, ", "));
}

std::string format_validate_output(std::span<const quality::Issue> issues) {
  std::string text;
  std::size_t errors = 0;
  for (const quality::Issue& issue : issues) {
    text += format_issue_line(issue);
    if (issue.level == quality::IssueLevel::Error) ++errors;
  }
  fmt::format_to(std::back_inserter(text), "{} issues ({} errors, {} warnings)\n", issues.size(), errors,
                 issues.size() - errors);
  return text;
}

CommandResult run_validate(const CommandContext& ctx) {
  std::vector<quality::Issue> issues;
  {
    const places::Gazetteer gazetteer = places::load_gazetteer(ctx.vault, ctx.place_notes);
    issues = quality::run_quality_audit(*ctx.tree, gazetteer, quality::validation_thresholds());
  }
  ctx.console.out(format_validate_output(issues));
  const bool any_error = std::ranges::any_of(
      issues, [](const quality::Issue& issue) { return issue.level == quality::IssueLevel::Error; });
  return any_error ? 1 : 0;
}

}  // namespace zr::app
