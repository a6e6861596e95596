/*
 * Tests `check_person_refs`, which reports each name in relations, event participants and
 * research-note people that matches no person identity.
 */
#include "quality/person_refs.h"

#include <gtest/gtest.h>

#include "quality/audit_trees.h"

namespace zr::quality {
namespace {

using testing::event;
using testing::TreeBuilder;

// Builds an expected line; a subject list arrives already joined by ", ".
std::string dangling(const std::string& subjects, const std::string& who, const std::string& value,
                     const std::string& key) {
  return "dangling_person_ref [" + subjects + "] " + who + ": " + value + " in " + key +
         " names no person in this archive — the note links to nobody";
}

// A residence event whose participants are the given names.
Event with(std::vector<std::string> names) {
  Event e = event(EventKind::Residence, "1900");
  e.with = std::move(names);
  return e;
}

// Only the exact "@I2@" resolves: "I2" and " @I2@" dangle, so there is no trimming or adding of @
// signs. A repeated name is reported each time. Events of unresolved marriages are examined, but
// this check does not report the spouse text itself.
TEST(QualityPersonRefs, RelationsAndParticipantsOfPersons) {
  TreeBuilder b;
  Person& p = b.person("@I1@", "1900");
  p.relations = {{"godparent", "@I2@", {}, {}}, {"witness", "I2", {}, {}}, {"friend", " @I2@", {}, {}}};
  p.events = {with({}), with({"@I2@", "Hans", "Hans"})};
  p.birth->with = {"Nobody"};  // vital events are not examined
  MarriageRecord m;
  m.spouse = "[[Gone]]";
  m.events = {with({"Grete"})};
  p.unresolved_links.edit().marriages = {m};
  b.person("@I2@");
  std::vector<Issue> issues;
  check_person_refs(b.tree, issues);
  EXPECT_EQ(
      testing::lines(issues),
      (std::vector<std::string>{dangling("@I1@", "N1", "I2", "relations"), dangling("@I1@", "N1", " @I2@", "relations"),
                                dangling("@I1@", "N1", "Hans", "with"), dangling("@I1@", "N1", "Hans", "with"),
                                dangling("@I1@", "N1", "Grete", "with")}));
}

// A family's subjects are its listed members, known or not; @I9@ appears by its bare id in "N1 &
// I9". A family with an empty husband and no wife has empty subjects and an empty name. A research
// note is named by its title and has no subjects, and its known person raises nothing.
TEST(QualityPersonRefs, ParticipantsOfFamiliesAndPeopleOfResearch) {
  TreeBuilder b;
  b.person("@I1@");
  b.family("@F1@", "@I1@", "@I9@").events = {with({"Hans"})};
  b.family("@F2@", "@I1@", std::nullopt).events = {with({"Karl"})};
  b.family("@F3@", "", std::nullopt).events = {with({"Otto"})};
  ResearchNote q;
  q.id = "@Q1@";
  q.title = "Who was Ida?";
  q.people = {"@I1@", "Ida"};
  b.tree.research_notes["@Q1@"] = q;
  EXPECT_EQ(testing::sorted_lines([&](auto& out) { check_person_refs(b.tree, out); }),
            (std::vector<std::string>{dangling("", "", "Otto", "with"), dangling("", "Who was Ida?", "Ida", "people"),
                                      dangling("@I1@", "N1", "Karl", "with"),
                                      dangling("@I1@, @I9@", "N1 & I9", "Hans", "with")}));
}

// With no persons at all, even an identity-shaped name dangles.
TEST(QualityPersonRefs, WithoutPersonsEveryReferenceDangles) {
  Tree tree;
  ResearchNote q;
  q.id = "@Q1@";
  q.title = "T";
  q.people = {"@I1@"};
  tree.research_notes["@Q1@"] = q;
  std::vector<Issue> issues;
  check_person_refs(tree, issues);
  EXPECT_EQ(testing::lines(issues), std::vector<std::string>{dangling("", "T", "@I1@", "people")});
}

}  // namespace
}  // namespace zr::quality
