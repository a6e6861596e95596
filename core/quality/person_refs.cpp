/*
 * Raises dangling_person_ref for each reference text that names no person. Persons are walked
 * twice on the pool, relations first and then event participants, so every relation issue precedes
 * every participant issue. Family events and research notes' people follow on one thread in map
 * order.
 */
#include "quality/person_refs.h"

#include <span>
#include <string>
#include <string_view>

#include "display/names.h"
#include "model/fact_walk.h"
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
  // A research note's reference has no owners, so its title stands in and the subjects stay empty.
  // With two partners as owners, who reads "A & B" and both become subjects.
  if (owners.empty() && research_title != nullptr) {
    who = *research_title;
  } else {
    for (const std::string* owner : owners) {
      // The separator goes before every name after the first; subjects grows in step with who, so
      // it tells whether a name came before.
      if (!subjects.empty()) who.append(" & ");
      who.append(display::display_name_for_id(tree, *owner));
      subjects.push_back(*owner);
    }
  }
  issues.push_back(
      make_issue(IssueCode::DanglingPersonRef, std::move(subjects), {{"who", who}, {"key", key}, {"value", value}}));
}

// The `with` entries of a record's events; a birth or death names nobody.
template <class Record>
void check_event_participants(const Tree& tree, std::span<const std::string* const> owners, const Record& record,
                              std::vector<Issue>& issues) {
  for_each_event(record, [&](const Event& event, EventSlot slot) {
    if (slot == EventSlot::Vital) return;
    for (const std::string& entry : event.with) check_reference(tree, owners, "with", entry, nullptr, issues);
  });
}

}  // namespace

void check_person_refs(const Tree& tree, std::vector<Issue>& issues) {
  parallel::append_for_entries(tree.persons, kRecordsPerChunk, issues,
                               [&](const std::string& id, const Person& person, std::vector<Issue>& found) {
                                 // A one-element array gives the person's own identity as the
                                 // owner span.
                                 const std::string* owner[] = {&id};
                                 for (const Relation& relation : person.relations) {
                                   check_reference(tree, owner, "relations", relation.person, nullptr, found);
                                 }
                               });
  parallel::append_for_entries(tree.persons, kRecordsPerChunk, issues,
                               [&](const std::string& id, const Person& person, std::vector<Issue>& found) {
                                 const std::string* owner[] = {&id};
                                 check_event_participants(tree, owner, person, found);
                               });
  for (const auto& [id, family] : tree.families) {
    // partners must be a named local because ids() is deleted on temporaries. A family without
    // partners raises issues with no subjects.
    const FamilyPartners partners(family);
    check_event_participants(tree, partners.ids(), family, issues);
  }
  for (const auto& [id, note] : tree.research_notes) {
    // The empty owner span together with the title makes the note's title the who of the message.
    for (const std::string& entry : note.people) check_reference(tree, {}, "people", entry, &note.title, issues);
  }
}

}  // namespace zr::quality
