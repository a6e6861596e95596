#include "quality/person_refs.h"

#include <span>
#include <string>
#include <string_view>

#include "display/names.h"
#include "parallel/ordered.h"
#include "quality/record_access.h"

namespace zr::quality {
namespace {

// Raises the issue for `value` when it names nobody. `who` is the research
// note's title when there are no owners and the reference is a note's,
// else the owners' names joined by " & ".
void check_reference(const Tree& tree, std::span<const std::string* const> owners, std::string_view key,
                     const std::string& value, const std::string* research_title, std::vector<Issue>& issues) {
  if (tree.persons.contains(value)) return;
  std::string who;
  std::vector<std::string> subjects;
  if (owners.empty() && research_title != nullptr) {
    who = *research_title;
  } else {
    for (const std::string* owner : owners) {
      if (!subjects.empty()) who.append(" & ");
      who.append(display::display_name_for_id(tree, *owner));
      subjects.push_back(*owner);
    }
  }
  issues.push_back(
      make_issue(IssueCode::DanglingPersonRef, std::move(subjects), {{"who", who}, {"key", key}, {"value", value}}));
}

void check_event_participants(const Tree& tree, std::span<const std::string* const> owners,
                              const std::vector<Event>& events, std::vector<Issue>& issues) {
  for (const Event& event : events) {
    for (const std::string& entry : event.with) check_reference(tree, owners, "with", entry, nullptr, issues);
  }
}

}  // namespace

void check_person_refs(const Tree& tree, std::vector<Issue>& issues) {
  parallel::append_for_entries(tree.persons, kRecordsPerChunk, issues,
                               [&](const std::string& id, const Person& person, std::vector<Issue>& found) {
                                 const std::string* owner[] = {&id};
                                 for (const Relation& relation : person.relations) {
                                   check_reference(tree, owner, "relations", relation.person, nullptr, found);
                                 }
                               });
  parallel::append_for_entries(tree.persons, kRecordsPerChunk, issues,
                               [&](const std::string& id, const Person& person, std::vector<Issue>& found) {
                                 const std::string* owner[] = {&id};
                                 check_event_participants(tree, owner, person.events, found);
                                 for (const MarriageRecord& marriage : person.unresolved_links->marriages) {
                                   check_event_participants(tree, owner, marriage.events, found);
                                 }
                               });
  for (const auto& [id, family] : tree.families) {
    const FamilyPartners partners(family);
    check_event_participants(tree, partners.ids(), family.events, issues);
  }
  for (const auto& [id, note] : tree.research_notes) {
    for (const std::string& entry : note.people) check_reference(tree, {}, "people", entry, &note.title, issues);
  }
}

}  // namespace zr::quality
