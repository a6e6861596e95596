/*
 * Holds the table of issue codes with their word, message key, level and counted flag, and builds
 * Issue values from it with translated messages. issue_less defines the final order: level, then
 * code word, then subjects, then message. sort_issues sorts by that order on the pool. It first
 * compares a packed numeric key and calls issue_less only when the keys tie.
 */
#include "quality/issue.h"

#include <algorithm>
#include <array>
#include <utility>

#include <tbb/parallel_sort.h>

#include "model/kind_rows.h"

namespace zr::quality {
namespace {

constexpr IssueLevel E = IssueLevel::Error;
constexpr IssueLevel W = IssueLevel::Warning;
// Whether the message is looked up with a count.
constexpr bool kCounted = true;
constexpr bool kSingle = false;

// The key is made by string-literal concatenation, so AncestryCycle gets "quality.ancestry_cycle".
#define ZR_CODE(code_, word_, level_, counted_) \
  { .code = IssueCode::code_, .word = word_, .key = "quality." word_, .level = level_, .counted = counted_ }

// clang-format off
constexpr auto kCodes = std::to_array<IssueCodeDef>({
    ZR_CODE(EventBeforeBirth, "event_before_birth", E, kSingle),
    ZR_CODE(EventAfterDeath, "event_after_death", W, kSingle),
    ZR_CODE(DeathBeforeBirth, "death_before_birth", E, kSingle),
    ZR_CODE(LifespanTooLong, "lifespan_too_long", W, kCounted),
    ZR_CODE(DanglingMember, "dangling_member", E, kSingle),
    ZR_CODE(SpouseAgeGap, "spouse_age_gap", W, kCounted),
    ZR_CODE(MarriageBeforeBirth, "marriage_before_birth", E, kSingle),
    ZR_CODE(MarriageAfterDeath, "marriage_after_death", W, kSingle),
    ZR_CODE(ChildAfterParentDeath, "child_after_parent_death", W, kSingle),
    ZR_CODE(ChildBeforeParent, "child_before_parent", E, kSingle),
    ZR_CODE(ParentTooYoung, "parent_too_young", W, kCounted),
    ZR_CODE(ParentTooOld, "parent_too_old", W, kCounted),
    ZR_CODE(DuplicateCoupleRecord, "duplicate_couple_record", W, kCounted),
    ZR_CODE(UnresolvedLinkByTitle, "unresolved_link_by_title", W, kSingle),
    ZR_CODE(UnresolvedLink, "unresolved_link", W, kSingle),
    ZR_CODE(DuplicateIdentity, "duplicate_identity", W, kSingle),
    ZR_CODE(UnreadableNote, "unreadable_note", E, kSingle),
    ZR_CODE(DanglingPersonRef, "dangling_person_ref", W, kSingle),
    ZR_CODE(AmbiguousPlaceReference, "ambiguous_place_reference", W, kCounted),
    ZR_CODE(GuessedPlaceCoordinate, "guessed_place_coordinate", W, kSingle),
    ZR_CODE(AmbiguousSourceReference, "ambiguous_source_reference", W, kCounted),
    ZR_CODE(IndistinguishablePlaceNotes, "indistinguishable_place_notes", W, kCounted),
    ZR_CODE(PossibleSamePlace, "possible_same_place", W, kCounted),
    ZR_CODE(AncestryCycle, "ancestry_cycle", E, kSingle),
});
// clang-format on
static_assert(kCodes.size() == kIssueCodeCount, "one row per IssueCode");
static_assert(rows_in_kind_order(kCodes, &IssueCodeDef::code), "row i holds IssueCode i");

#undef ZR_CODE

// std::string_view compares through char_traits<char>, which orders bytes
// as unsigned numbers and a prefix first.
int compare_subjects(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // Subject lists compare element by element, and a shorter list that is a prefix of a longer one
  // sorts first: {"a"} comes before {"a", "b"}.
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (const int c = a[i].compare(b[i]); c != 0) return c;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

// Direct indexing works because of the row-order assertion above the table.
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

void sort_issues(std::vector<Issue>& issues) {
  // Empty and one-element lists are already sorted.
  if (issues.size() < 2) return;
  // Most comparisons are decided by a packed key held beside each pointer,
  // without reaching into the issues; equal keys fall back to `issue_less`.
  static const std::array<std::uint8_t, kIssueCodeCount> code_rank = [] {
    std::array<std::uint8_t, kIssueCodeCount> codes{};
    for (int i = 0; i < kIssueCodeCount; ++i) codes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::ranges::sort(codes, [](std::uint8_t a, std::uint8_t b) { return kCodes[a].word < kCodes[b].word; });
    std::array<std::uint8_t, kIssueCodeCount> rank{};
    for (int r = 0; r < kIssueCodeCount; ++r) rank[codes[static_cast<std::size_t>(r)]] = static_cast<std::uint8_t>(r);
    return rank;
  }();
  struct Entry {
    std::uint64_t head;     // level, code rank, whether there are subjects
    std::uint64_t subject;  // the first subject's first 8 bytes, big-endian, zero-padded
    Issue* issue;
  };
  std::vector<Entry> order;
  order.reserve(issues.size());
  for (Issue& issue : issues) {
    // The level sits in the bits from 16 up, the rank in bits 8 to 15, and bit 0 is set when the
    // issue has subjects. As a result, an issue with no subjects sorts before issues of the same
    // level and code that have subjects, just as compare_subjects orders an empty list.
    Entry e{(std::uint64_t{static_cast<std::uint8_t>(issue.level)} << 16) |
                (std::uint64_t{code_rank[static_cast<std::size_t>(issue.code)]} << 8) |
                (issue.subjects.empty() ? 0 : 1),
            0, &issue};
    if (!issue.subjects.empty()) {
      const std::string& first = issue.subjects.front();
      // A 3-byte subject fills the top three bytes and leaves five zero bytes. Two subjects that
      // share their first 8 bytes therefore tie here and are decided by issue_less.
      for (std::size_t i = 0; i < 8; ++i) {
        e.subject = (e.subject << 8) | (i < first.size() ? static_cast<unsigned char>(first[i]) : 0u);
      }
    }
    order.push_back(e);
  }
  // Equal keys keep their order by their place in the list, so the sort may
  // run on the pool.
  tbb::parallel_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
    if (a.head != b.head) return a.head < b.head;
    if (a.subject != b.subject) return a.subject < b.subject;
    if (issue_less(*a.issue, *b.issue)) return true;
    if (issue_less(*b.issue, *a.issue)) return false;
    // Comparing pointers into the same vector breaks the last ties by position, so the result does
    // not depend on how the parallel sort splits its work.
    return a.issue < b.issue;
  });
  std::vector<Issue> sorted;
  sorted.reserve(issues.size());
  // The pointers stay valid while the issues are moved out, because `issues` is not resized until
  // the assignment that follows.
  for (const Entry& e : order) sorted.push_back(std::move(*e.issue));
  issues = std::move(sorted);
}

}  // namespace zr::quality
