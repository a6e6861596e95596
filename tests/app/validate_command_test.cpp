/*
 * Checks the text format_validate_output builds from a list of quality issues. It writes one line
 * per issue in input order, then a summary line counting all issues, errors and warnings.
 */
#include "app/validate_command.h"

#include <gtest/gtest.h>

namespace zr::app {
namespace {

using quality::Issue;
using quality::IssueCode;
using quality::IssueLevel;

TEST(CliValidateOutput, IssueLinesAndSummary) {
  // Each Issue is built in the order person references, message, code, level. An issue with no
  // references still prints an empty pair of parentheses, and several references are joined with a
  // comma and a space.
  const std::vector<Issue> issues = {
      {{"@I1@"}, "N1 is recorded as their own ancestor", IssueCode::AncestryCycle, IssueLevel::Error},
      {{}, "a.md (line ?): unreadable", IssueCode::UnreadableNote, IssueLevel::Error},
      {{"@I1@", "@I2@"}, "N1 and N2", IssueCode::SpouseAgeGap, IssueLevel::Warning},
  };
  // Issue codes are printed in snake_case inside brackets, after the level label.
  EXPECT_EQ(format_validate_output(issues),
            "ERROR [ancestry_cycle] N1 is recorded as their own ancestor (@I1@)\n"
            "ERROR [unreadable_note] a.md (line ?): unreadable ()\n"
            "warn  [spouse_age_gap] N1 and N2 (@I1@, @I2@)\n"
            "3 issues (2 errors, 1 warnings)\n");
}

// The summary words stay plural even for one issue.
TEST(CliValidateOutput, SummaryWordsNeverChange) {
  EXPECT_EQ(format_validate_output({}), "0 issues (0 errors, 0 warnings)\n");
  const std::vector<Issue> one = {{{}, "m", IssueCode::GuessedPlaceCoordinate, IssueLevel::Warning}};
  EXPECT_EQ(format_validate_output(one), "warn  [guessed_place_coordinate] m ()\n1 issues (0 errors, 1 warnings)\n");
  // Both labels have the same width, with the warning label padded by a space, so the bracketed
  // codes line up.
  EXPECT_EQ(issue_level_label(IssueLevel::Error).size(), issue_level_label(IssueLevel::Warning).size());
}

}  // namespace
}  // namespace zr::app
