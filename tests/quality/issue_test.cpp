/*
 * Tests the issue code table, message formatting and the final issue order, which puts errors
 * first, then sorts by code word, subjects, message bytes and insertion order. The `issue` helper
 * builds issues directly, so the order tests depend only on those fields.
 */
#include "quality/issue.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "i18n/i18n.h"

namespace zr::quality {
namespace {

// Builds an Issue without formatting a message. The level comes from the code table, so a changed
// level in the table moves the issue in the sort tests too.
Issue issue(IssueCode code, std::vector<std::string> subjects, std::string message = "m") {
  return Issue{std::move(subjects), std::move(message), code, issue_code_def(code).level};
}

// Each code's key must be "quality." plus its word. A translation counts as present when
// `translate` gives back something other than the key it was given.
TEST(QualityIssue, CodeTable) {
  std::vector<std::string_view> errors;
  std::vector<std::string_view> counted;
  for (int i = 0; i < kIssueCodeCount; ++i) {
    const IssueCodeDef& def = issue_code_def(static_cast<IssueCode>(i));
    EXPECT_EQ(def.key, "quality." + std::string(def.word));
    if (def.level == IssueLevel::Error) errors.push_back(def.word);
    if (def.counted) {
      counted.push_back(def.word);
      // Counted codes are translated only through these three plural forms, not the bare key.
      for (const char* form : {"_one", "_few", "_many"}) {
        const std::string key = std::string(def.key) + form;
        EXPECT_NE(i18n::translate(key), key);
      }
    } else {
      EXPECT_NE(i18n::translate(def.key), def.key);
    }
  }
  // Both lists are sorted so the checks below do not depend on the enum's order.
  std::ranges::sort(errors);
  std::ranges::sort(counted);
  EXPECT_EQ(errors, (std::vector<std::string_view>{"ancestry_cycle", "child_before_parent", "dangling_member",
                                                   "death_before_birth", "event_before_birth", "marriage_before_birth",
                                                   "unreadable_note"}));
  EXPECT_EQ(counted, (std::vector<std::string_view>{"ambiguous_place_reference", "ambiguous_source_reference",
                                                    "duplicate_couple_record", "indistinguishable_place_notes",
                                                    "lifespan_too_long", "parent_too_old", "parent_too_young",
                                                    "possible_same_place", "spouse_age_gap"}));
  EXPECT_EQ(issue_code_def(IssueCode::AncestryCycle).word, "ancestry_cycle");
  EXPECT_EQ(issue_code_def(IssueCode::UnresolvedLinkByTitle).word, "unresolved_link_by_title");
}

TEST(QualityIssue, Messages) {
  // A value may bring in the placeholder of a later argument, which then fills it.
  EXPECT_EQ(make_issue(IssueCode::DeathBeforeBirth, {"@I1@"}, {{"name", "Ann {d}"}, {"d", "1890"}, {"b", "1900"}}),
            (Issue{{"@I1@"},
                   "Ann 1890: death year 1890 is before birth year 1900",
                   IssueCode::DeathBeforeBirth,
                   IssueLevel::Error}));
  // The count is written into the message as a number, here 1.
  EXPECT_EQ(make_counted_issue(IssueCode::ParentTooYoung, 1, {}, {{"parent", "P"}, {"child", "C"}}).message,
            "P was only 1 at the birth of C");
  // A count of zero still formats, and gets the plural "years".
  EXPECT_EQ(make_counted_issue(IssueCode::SpouseAgeGap, 0, {}, {{"a", "A"}, {"b", "B"}}).message,
            "A and B were born 0 years apart — implausible for spouses");
  // A caller's own "n" cannot replace the count.
  EXPECT_EQ(make_counted_issue(IssueCode::LifespanTooLong, 121, {}, {{"n", "x"}, {"name", "A"}, {"b", "1"}, {"d", "2"}})
                .message,
            "A: lifespan of 121 years (1–2) is improbably long");
  // A placeholder with no value stays in the message literally.
  EXPECT_EQ(make_issue(IssueCode::DanglingMember, {}, {}).message, "Family references unknown person {id}");
}

// Errors sort before warnings, and within a level codes sort by word. Then subject lists compare
// element by element in bytes, with an empty list or a prefix first. Then messages compare as
// unsigned bytes, so "Z" (0x5A) sorts before a message starting with byte 0xC3. Ties keep their
// input order.
TEST(QualityIssue, FinalOrder) {
  const IssueCode cycle = IssueCode::AncestryCycle;
  const IssueCode dangling = IssueCode::DanglingMember;
  const IssueCode unreadable = IssueCode::UnreadableNote;
  const IssueCode gap = IssueCode::SpouseAgeGap;
  const IssueCode ambiguous = IssueCode::AmbiguousPlaceReference;
  std::vector<Issue> issues = {
      issue(ambiguous, {"@I1@"}),
      issue(gap, {"@I2@"}),
      issue(unreadable, {}, "b.md"),
      issue(dangling, {"@I2@"}, "first"),
      issue(dangling, {"@I10@"}),
      issue(unreadable, {}, "a.md"),
      issue(dangling, {"@I1@", "@I2@"}),
      issue(dangling, {"@I1@"}),
      issue(dangling, {}),
      issue(dangling, {"@I2@"}, "second"),
      issue(cycle, {"@I9@"}, "\xc3\xa9"),
      issue(cycle, {"@I9@"}, "Z"),
      issue(ambiguous, {}),
      issue(dangling, {"@I2@"}, "first"),
  };
  // A copy is kept so the expected order can name issues by their input index.
  const std::vector<Issue> original = issues;
  sort_issues(issues);
  const std::vector<Issue> expected = {
      original[11],  // ancestry_cycle, then messages as unsigned bytes
      original[10],
      original[8],  // dangling_member: no subjects first
      original[4],  // "@I10@" before "@I1@": '0' is below '@'
      original[7],  // a prefix first
      original[6],
      original[3],  // equal keys keep their order
      original[13], original[9],
      original[5],  // unreadable_note by message
      original[2],
      original[12],  // warnings: ambiguous_place_reference before spouse_age_gap
      original[0],  original[1],
  };
  EXPECT_EQ(issues, expected);
  // Equal issues compare false both ways, as a strict weak order requires.
  EXPECT_FALSE(issue_less(original[3], original[13]));
  EXPECT_FALSE(issue_less(original[13], original[3]));
}

// A subject that is a prefix of another comes first, also where the sort's
// packed key (a subject's first eight bytes) tells them apart and where it
// cannot.
TEST(QualityIssue, PrefixSubjectFirst) {
  const std::pair<std::string, std::string> cases[] = {
      {"L1", "L12"},
      {"Anna", "Annabel"},
      {"L1", "L1\x01"},               // followed by the smallest byte but one
      {"Annabell", "Annabella"},      // eight bytes alike
      {"Annabelle", "Annabelle M."},  // more than eight bytes alike
  };
  for (const auto& [shorter, longer] : cases) {
    SCOPED_TRACE(shorter + " / " + longer);
    // The messages run against the subjects ("z" for the shorter), so only the subject comparison
    // can put the shorter one first.
    const Issue first = issue(IssueCode::DanglingMember, {shorter}, "z");
    const Issue second = issue(IssueCode::DanglingMember, {longer}, "a");
    EXPECT_TRUE(issue_less(first, second));
    EXPECT_FALSE(issue_less(second, first));
    // Both input orders are sorted, so a correct result cannot come from keeping the input order
    // alone.
    for (std::vector<Issue> issues : {std::vector{first, second}, std::vector{second, first}}) {
      sort_issues(issues);
      std::vector<std::string> order;
      for (const Issue& i : issues) order.push_back(i.subjects.front());
      EXPECT_EQ(order, (std::vector{shorter, longer}));
    }
  }
}

}  // namespace
}  // namespace zr::quality
