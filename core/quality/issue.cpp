#include "quality/issue.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zr::quality {
namespace {

constexpr IssueLevel E = IssueLevel::Error;
constexpr IssueLevel W = IssueLevel::Warning;

#define ZR_CODE(word, level, counted) IssueCodeDef{word, "quality." word, level, counted}

// Indexed by IssueCode.
constexpr std::array<IssueCodeDef, kIssueCodeCount> kCodes = {
    ZR_CODE("event_before_birth", E, false),
    ZR_CODE("event_after_death", W, false),
    ZR_CODE("death_before_birth", E, false),
    ZR_CODE("lifespan_too_long", W, true),
    ZR_CODE("dangling_member", E, false),
    ZR_CODE("spouse_age_gap", W, true),
    ZR_CODE("marriage_before_birth", E, false),
    ZR_CODE("marriage_after_death", W, false),
    ZR_CODE("child_after_parent_death", W, false),
    ZR_CODE("child_before_parent", E, false),
    ZR_CODE("parent_too_young", W, true),
    ZR_CODE("parent_too_old", W, true),
    ZR_CODE("duplicate_couple_record", W, true),
    ZR_CODE("unresolved_link_by_title", W, false),
    ZR_CODE("unresolved_link", W, false),
    ZR_CODE("duplicate_identity", W, false),
    ZR_CODE("unreadable_note", E, false),
    ZR_CODE("dangling_person_ref", W, false),
    ZR_CODE("ambiguous_place_reference", W, true),
    ZR_CODE("guessed_place_coordinate", W, false),
    ZR_CODE("ambiguous_source_reference", W, true),
    ZR_CODE("indistinguishable_place_notes", W, true),
    ZR_CODE("possible_same_place", W, true),
    ZR_CODE("ancestry_cycle", E, false),
};

#undef ZR_CODE

// std::string_view compares through char_traits<char>, which orders bytes
// as unsigned numbers and a prefix first.
int compare_subjects(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (const int c = a[i].compare(b[i]); c != 0) return c;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

const IssueCodeDef& issue_code_def(IssueCode code) { return kCodes[static_cast<std::size_t>(code)]; }

Issue make_issue(IssueCode code, std::vector<std::string> subjects, std::initializer_list<TranslateArg> args) {
  const IssueCodeDef& def = issue_code_def(code);
  return Issue{std::move(subjects), i18n::translate_with(def.key, args), code, def.level};
}

Issue make_counted_issue(IssueCode code, std::uint64_t n, std::vector<std::string> subjects,
                         std::initializer_list<TranslateArg> args) {
  const IssueCodeDef& def = issue_code_def(code);
  return Issue{std::move(subjects), i18n::translate_count(def.key, n, args), code, def.level};
}

bool issue_less(const Issue& a, const Issue& b) {
  if (a.level != b.level) return a.level < b.level;
  if (const int c = a.code_word().compare(b.code_word()); c != 0) return c < 0;
  if (const int c = compare_subjects(a.subjects, b.subjects); c != 0) return c < 0;
  return a.message < b.message;
}

void sort_issues(std::vector<Issue>& issues) { std::ranges::stable_sort(issues, issue_less); }

}  // namespace zr::quality
