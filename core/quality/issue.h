#pragma once
// One finding of the quality audit, the issue codes with their levels,
// and how a finding's message is made from the UI-strings catalog.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/i18n.h"

namespace zr::quality {

// Error orders before warning.
enum class IssueLevel : std::uint8_t { Error = 0, Warning = 1 };

// The codes in the order of their checks; the enumerator only names a row
// of the code table, the code text is what orders and prints.
enum class IssueCode : std::uint8_t {
  EventBeforeBirth,
  EventAfterDeath,
  DeathBeforeBirth,
  LifespanTooLong,
  DanglingMember,
  SpouseAgeGap,
  MarriageBeforeBirth,
  MarriageAfterDeath,
  ChildAfterParentDeath,
  ChildBeforeParent,
  ParentTooYoung,
  ParentTooOld,
  DuplicateCoupleRecord,
  UnresolvedLinkByTitle,
  UnresolvedLink,
  DuplicateIdentity,
  UnreadableNote,
  DanglingPersonRef,
  AmbiguousPlaceReference,
  GuessedPlaceCoordinate,
  AmbiguousSourceReference,
  IndistinguishablePlaceNotes,
  PossibleSamePlace,
  AncestryCycle,  // stays last: the count below follows it
};
inline constexpr int kIssueCodeCount = static_cast<int>(IssueCode::AncestryCycle) + 1;

// A row of the code table.
struct IssueCodeDef {
  IssueCode code;
  std::string_view word;  // the catalog key without "quality." and plural suffix
  std::string_view key;   // "quality." + word: the key, or the base key when counted
  IssueLevel level;
  bool counted;  // the message is looked up with a count (plural suffix)
};

const IssueCodeDef& issue_code_def(IssueCode code);

struct Issue {
  std::vector<std::string> subjects;  // identities of the records concerned, possibly none
  std::string message;
  IssueCode code = IssueCode::UnreadableNote;
  IssueLevel level = IssueLevel::Error;

  std::string_view code_word() const { return issue_code_def(code).word; }
  friend bool operator==(const Issue&, const Issue&) = default;
};

using i18n::TranslateArg;

// An issue of a plain code: the message is the code's text with the named
// arguments filled in, in the order given.
Issue make_issue(IssueCode code, std::vector<std::string> subjects, std::initializer_list<TranslateArg> args);

// An issue of a counted code: the plural form of `n` picks the text, and
// "{n}" is filled before the named arguments.
Issue make_counted_issue(IssueCode code, std::uint64_t n, std::vector<std::string> subjects,
                         std::initializer_list<TranslateArg> args);

// The order of the issue list: level, code text, subjects element by
// element (a prefix first), message; texts as unsigned bytes.
bool issue_less(const Issue& a, const Issue& b);

// Sorts stably by `issue_less`: issues with equal keys keep their order.
void sort_issues(std::vector<Issue>& issues);

}  // namespace zr::quality
