/*
 * Tests the place checks: texts that match more than one place note, and index-only checks for
 * guessed coordinates, place notes that cannot be told apart and records that may be the same
 * locality.
 */
#include "quality/place_refs.h"

#include <gtest/gtest.h>

#include "places/place_notes.h"
#include "quality/audit_trees.h"

namespace zr::quality {
namespace {

using places::GazetteerEntry;
using testing::event;
using testing::TreeBuilder;

// Builds an index entry; a coordinate is set only when a source is given, and its values play no
// part in these checks.
GazetteerEntry place(std::string name, std::vector<std::string> admin = {},
                     std::optional<places::CoordSource> source = std::nullopt) {
  GazetteerEntry e;
  e.raw_first_seen = std::move(name);
  e.admin = std::move(admin);
  if (source) e.coord = places::PlaceCoord{1, 2, *source, {}, {}, {}};
  return e;
}

// Two places named Neustadt and two named Berg, one Bonn, and Au once outside the place-note ids.
places::Gazetteer neustadt_index() {
  // The entries are listed out of id order, so the sorted ids in the messages ("L1, L2") show the
  // check sorts them.
  return places::test_support::index_of_entries({
      {"L2", place("Neustadt", {"sachsen"})},
      {"L1", place("Neustadt", {"hessen"})},
      {"L3", place("Bonn")},
      {"X1", place("Au")},
      {"L4", place("Au")},
      {"L6", place("Berg")},
      {"L5", place("Berg")},
  });
}

// A place reference by text, optionally already linked to a place id.
std::optional<PlaceRef> at(std::string name, std::optional<std::string> id = std::nullopt) {
  return PlaceRef{std::move(name), std::move(id)};
}

Event event_at(std::optional<PlaceRef> place) {
  Event e = event(EventKind::Residence, "1900");
  e.place = std::move(place);
  return e;
}

// The message says "both match" whatever the number of records.
std::string ambiguous(const std::string& subjects, const std::string& name, int n, const std::string& ids) {
  return "ambiguous_place_reference [" + subjects + "] “" + name + "”: " + std::to_string(n) +
         (n == 1 ? " fact uses" : " facts use") + " this name, and records " + ids +
         " both match — say which place is meant";
}

// Every case runs against the same Neustadt index.
std::vector<std::string> run(const Tree& tree) {
  const places::Gazetteer g = neustadt_index();
  std::vector<Issue> issues;
  check_ambiguous_places(tree, g, issues);
  return testing::lines(issues);
}

TEST(QualityPlaceRefs, AmbiguousPlaceTexts) {
  {
    // The grouping ignores case and surrounding spaces; "@I10@" sorts before "@I2@", so its
    // trimmed form "NEUSTADT" is shown.
    TreeBuilder b;  // written forms that differ in case: the first holder's in byte order is shown
    b.person("@I2@", "1900").birth->place = at("Neustadt");
    b.person("@I10@", "1900").birth->place = at("  NEUSTADT ");
    EXPECT_EQ(run(b.tree), std::vector<std::string>{ambiguous("@I10@, @I2@", "NEUSTADT", 2, "L1, L2")});
  }
  {
    // Birth, death, one event, an attribute and a marriage event count 5; the event with no place
    // counts nothing.
    TreeBuilder b;  // one person, facts of every kind, counted each; the person once
    Person& p = b.person("@I1@", "1900", "1950");
    p.birth->place = at("Neustadt");
    p.death->place = at("neustadt");
    p.events = {event_at(at("Neustadt")), event_at(std::nullopt)};
    Attribute a;
    a.place = at("Neustadt");
    p.attributes = {a};
    MarriageRecord m;
    m.events = {event_at(at("Neustadt"))};
    p.unresolved_links.edit().marriages = {m};
    EXPECT_EQ(run(b.tree), std::vector<std::string>{ambiguous("@I1@", "Neustadt", 5, "L1, L2")});
  }
  {
    // On its own, the family shows its first form; once a person holds the name, the person's form
    // is shown and the count rises to 3.
    TreeBuilder b;  // family facts count without subjects; a person's form goes before a family's
    b.family("@F1@", "@I1@", "@I2@").events = {event_at(at("NEUSTADT")), event_at(at("Neustadt"))};
    EXPECT_EQ(run(b.tree), std::vector<std::string>{ambiguous("", "NEUSTADT", 2, "L1, L2")});
    b.person("@I9@", "1900").birth->place = at("neustadt");
    EXPECT_EQ(run(b.tree), std::vector<std::string>{ambiguous("@I9@", "neustadt", 3, "L1, L2")});
  }
  {
    // A linked reference is skipped; "Bonn" is unique and "Nowhere" unknown; "Au" has only one
    // place-note candidate, L4.
    TreeBuilder b;  // linked by identity, unique, unknown, and candidates that are no place notes
    Person& p = b.person("@I1@", "1900");
    p.birth->place = at("Neustadt", "L1");
    p.events = {event_at(at("Bonn")), event_at(at("Nowhere")), event_at(at("Au"))};
    EXPECT_TRUE(run(b.tree).empty());
  }
  {
    // "Berg" sorts before "Neustadt", and each issue lists its ids in order.
    TreeBuilder b;  // keys in byte order
    b.person("@I1@", "1900").events = {event_at(at("Neustadt")), event_at(at("Berg")), event_at(at("neustadt"))};
    EXPECT_EQ(run(b.tree), (std::vector<std::string>{ambiguous("@I1@", "Berg", 1, "L5, L6"),
                                                     ambiguous("@I1@", "Neustadt", 2, "L1, L2")}));
  }
}

// L1 raises the guessed-coordinate issue. The two Au records differ in hierarchy and raise
// possible_same_place. The three Ried records share name and hierarchy and are indistinguishable
// despite L3's coordinate, and here they raise nothing else. The lines follow the order of the
// three calls.
TEST(QualityPlaceRefs, WhatTheIndexShows) {
  const places::Gazetteer g = places::test_support::index_of_entries({
      {"L1", place("Au", {"x"}, places::CoordSource::Guessed)},
      {"L2", place("Au", {"x", "y"})},
      {"L3", place("Ried", {"z"}, places::CoordSource::Online)},
      {"L4", place("Ried", {"z"})},
      {"L5", place("Ried", {"z"})},
  });
  std::vector<Issue> issues;
  check_guessed_coordinates(g, issues);
  check_indistinguishable_places(g, issues);
  check_possible_same_places(g, issues);
  EXPECT_EQ(testing::lines(issues),
            (std::vector<std::string>{
                "guessed_place_coordinate [] “Au”: several real places carry this name and nothing in the record "
                "tells them apart — the largest was taken. Confirm it or set the coordinate yourself.",
                "indistinguishable_place_notes [] Ried: 3 place notes share the same name and hierarchy (L3, L4, L5) "
                "— nothing tells them apart, merge them",
                "possible_same_place [] “Au”: 2 place records (L1, L2) may be the same locality — compare and "
                "decide"}));
}

}  // namespace
}  // namespace zr::quality
