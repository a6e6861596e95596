/*
 * Runs the per-family checks: members that name no person, the partners' birth-year gap, the first
 * marriage against each partner's life, and each dated child against each resolved partner.
 * check_families hands every family to check_family, which resolves its members once into Member
 * values. Every check reads only these cached years and the optional limits, and each check is
 * skipped when its limit is not set.
 */
#include "quality/family_checks.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "display/names.h"
#include "parallel/ordered.h"
#include "quality/record_access.h"

namespace zr::quality {
namespace {

// A member of a family as the family writes it, with the years of the
// person it names, each read once.
struct Member {
  const std::string* id = nullptr;
  // The years stay empty here, so a dangling member is skipped by every year check.
  const Person* person = nullptr;  // null when the identity names nobody
  std::optional<std::int32_t> born;
  std::optional<std::int32_t> died;
};

Member member(const Tree& tree, const std::string& id) {
  Member m{&id, find_person(tree, id), std::nullopt, std::nullopt};
  if (m.person != nullptr) {
    m.born = event_year(m.person->birth);
    m.died = event_year(m.person->death);
  }
  return m;
}

std::string name_of(const Tree& tree, const std::string& id) { return display::display_name_for_id(tree, id); }

std::string decimal(std::int64_t n) { return std::to_string(n); }

void check_spouse_gap(const Tree& tree, const ValidationThresholds& limits, const Member& a, const Member& b,
                      std::vector<Issue>& issues) {
  // Each limit is optional; an unset one turns this check off.
  if (!limits.max_spouse_gap || !a.born || !b.born) return;
  // The gap is always non-negative, worked in 64 bits. For births in 1900 and 1925 it is 25; with
  // a limit of 20, the issue carries the count 25. A gap equal to the limit is also reported.
  const std::int64_t gap = *a.born > *b.born ? std::int64_t{*a.born} - *b.born : std::int64_t{*b.born} - *a.born;
  if (gap < *limits.max_spouse_gap) return;
  issues.push_back(make_counted_issue(IssueCode::SpouseAgeGap, static_cast<std::uint64_t>(gap), {*a.id, *b.id},
                                      {{"a", name_of(tree, *a.id)}, {"b", name_of(tree, *b.id)}}));
}

// Only the first marriage event counts, dated or not.
void check_marriage(const Tree& tree, const Family& family, std::span<const Member> partners,
                    std::vector<Issue>& issues) {
  const Event* marriage = nullptr;
  for (const Event& e : family.events) {
    if (e.kind == EventKind::Marriage) {
      marriage = &e;
      break;
    }
  }
  if (marriage == nullptr) return;
  const auto m = event_year(*marriage);
  // An undated first marriage ends the check; a later dated one is never looked at.
  if (!m) return;
  for (const Member& p : partners) {
    if (p.person == nullptr) continue;
    // A marriage in 1890 for a partner born 1895 is reported as before birth.
    if (p.born && *m < *p.born) {
      issues.push_back(make_issue(IssueCode::MarriageBeforeBirth, {*p.id},
                                  {{"name", name_of(tree, *p.id)}, {"m", decimal(*m)}, {"b", decimal(*p.born)}}));
    }
    if (p.died && *m > *p.died) {
      issues.push_back(make_issue(IssueCode::MarriageAfterDeath, {*p.id},
                                  {{"name", name_of(tree, *p.id)}, {"m", decimal(*m)}, {"d", decimal(*p.died)}}));
    }
  }
}

// One pair of child (born cb) and parent.
void check_child_and_parent(const Tree& tree, const ValidationThresholds& limits, const std::string& child,
                            std::int32_t cb, const Member& parent, std::optional<std::string_view> wife_slot,
                            std::vector<Issue>& issues) {
  if (limits.posthumous_grace && parent.died) {
    // The mother's death ends a pregnancy; the father's need not have.
    const std::int64_t grace = wife_slot && *wife_slot == *parent.id ? 0 : *limits.posthumous_grace;
    // With a grace of 1, a father who died in 1900 is flagged for a child born in 1902 but not for
    // one born in 1901. A wife gets no grace, so a child born in 1901 is already flagged for her.
    if (cb > *parent.died + grace) {
      issues.push_back(make_issue(IssueCode::ChildAfterParentDeath, {child, *parent.id},
                                  {{"child", name_of(tree, child)},
                                   {"year", decimal(cb)},
                                   {"parent", name_of(tree, *parent.id)},
                                   {"d", decimal(*parent.died)}}));
    }
  }
  if (!parent.born) return;
  const std::int64_t age = std::int64_t{cb} - *parent.born;
  // At most one of the three age issues is raised. With a minimum of 14, an age of 12 gives
  // parent_too_young with the count 12. With a maximum of 60, an age of exactly 60 already counts
  // as too old.
  if (age < 0) {
    issues.push_back(make_issue(IssueCode::ChildBeforeParent, {child, *parent.id},
                                {{"child", name_of(tree, child)},
                                 {"cb", decimal(cb)},
                                 {"parent", name_of(tree, *parent.id)},
                                 {"pb", decimal(*parent.born)}}));
  } else if (limits.min_parent_age && age < *limits.min_parent_age) {
    issues.push_back(make_counted_issue(IssueCode::ParentTooYoung, static_cast<std::uint64_t>(age), {*parent.id, child},
                                        {{"parent", name_of(tree, *parent.id)}, {"child", name_of(tree, child)}}));
  } else if (limits.max_parent_age && age >= *limits.max_parent_age) {
    issues.push_back(make_counted_issue(IssueCode::ParentTooOld, static_cast<std::uint64_t>(age), {*parent.id, child},
                                        {{"parent", name_of(tree, *parent.id)}, {"child", name_of(tree, child)}}));
  }
}

void check_family(const Tree& tree, const ValidationThresholds& limits, const Family& family,
                  std::vector<Issue>& issues) {
  const FamilyPartners slots(family);
  // At most two partners are stored; count says how many slots are filled.
  std::array<Member, 2> members{};
  std::size_t count = 0;
  for (const std::string* id : slots) members[count++] = member(tree, *id);
  const std::span<const Member> partners(members.data(), count);

  for (const Member& p : partners) {
    if (p.person == nullptr) issues.push_back(make_issue(IssueCode::DanglingMember, {*p.id}, {{"id", *p.id}}));
  }
  // The children's birth years, read once; kept from one family to the next.
  thread_local std::vector<std::optional<std::int32_t>> child_born;
  // The vector is thread_local, so it still holds the previous family's years on this thread and
  // must be emptied first.
  child_born.clear();
  for (const std::string& child : family.children) {
    const Person* c = find_person(tree, child);
    if (c == nullptr) issues.push_back(make_issue(IssueCode::DanglingMember, {child}, {{"id", child}}));
    // A dangling child gets an empty year, which keeps index i in step with family.children.
    child_born.push_back(c == nullptr ? std::nullopt : event_year(c->birth));
  }

  // The spouse gap is checked only when both partners resolve to persons.
  if (count == 2 && members[0].person != nullptr && members[1].person != nullptr) {
    check_spouse_gap(tree, limits, members[0], members[1], issues);
  }
  check_marriage(tree, family, partners, issues);

  std::optional<std::string_view> wife_slot;
  // The couple is ordered only when the grace check will read it; otherwise wife_slot stays empty.
  if (limits.posthumous_grace)
    wife_slot = display::order_couple(tree, first_partner(family), second_partner(family)).wife;
  for (std::size_t i = 0; i < family.children.size(); ++i) {
    if (!child_born[i]) continue;
    for (const Member& p : partners) {
      if (p.person != nullptr)
        check_child_and_parent(tree, limits, family.children[i], *child_born[i], p, wife_slot, issues);
    }
  }
}

}  // namespace

// Each family's findings go into the `found` list that the helper passes to the callback.
void check_families(const Tree& tree, const ValidationThresholds& limits, std::vector<Issue>& issues) {
  parallel::append_for_entries(tree.families, kRecordsPerChunk, issues,
                               [&](const std::string&, const Family& family, std::vector<Issue>& found) {
                                 check_family(tree, limits, family, found);
                               });
}

}  // namespace zr::quality
