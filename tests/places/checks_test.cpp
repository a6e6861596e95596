// The place checks of the audit: guessed coordinates and the two groupings
// of places that share a name.
#include "places/checks.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "places/place_notes.h"

namespace zr::places {
namespace {

using test_support::index_of_entries;
using Ids = std::vector<std::string>;

// Builds an entry with only its first-seen text and its admin keys, which is enough for the name
// grouping checks below.
GazetteerEntry place(std::string name, Ids admin) {
  GazetteerEntry e;
  e.raw_first_seen = std::move(name);
  e.admin = std::move(admin);
  return e;
}

// Builds an entry with a fixed coordinate when a source is given, so the source alone decides
// whether the place counts as guessed.
GazetteerEntry with_coord(std::string name, std::optional<CoordSource> source) {
  GazetteerEntry e;
  e.raw_first_seen = std::move(name);
  if (source) e.coord = PlaceCoord{1, 2, *source, {}, {}, {}};
  return e;
}

// Only Guessed coordinates are listed; a place without a coordinate, or with another source, is
// left out. An empty id is still listed.
TEST(GuessedCoordinates, SortedByIdThenText) {
  const Gazetteer g = index_of_entries({
      {"L10", with_coord("Ulm", CoordSource::Guessed)},
      {"L9", with_coord("Bonn", CoordSource::Guessed)},
      {"L1", with_coord("Köln", CoordSource::Online)},
      {"L2", with_coord("Trier", std::nullopt)},
      {"", with_coord("", CoordSource::Guessed)},
  });
  EXPECT_EQ(list_guessed_coordinates(g),
            (std::vector<GuessedPlace>{{"", ""}, {"L10", "Ulm"}, {"L9", "Bonn"}}));  // byte order of ids
}

// One scenario: the admin key lists of places L1, L2 and so on, and the id groups each check must
// report.
struct GroupCase {
  std::vector<Ids> admins;  // of the places L1, L2, ... all named "Au"
  std::vector<Ids> possible_same;
  std::vector<Ids> indistinguishable;
};

// From the cases: an admin list that extends another, as x to x,y or empty to x, puts the places
// in one possible-same group per name, including L3 and L4 when z to z,w joins. Equal lists form
// one indistinguishable group per list. Reordered keys and a repeated key form no group at all.
TEST(PlaceNameGroups, NestedAndEqualAdminNames) {
  const GroupCase cases[] = {
      {{{"x"}}, {}, {}},
      {{{"x"}, {"x", "y"}}, {{"L1", "L2"}}, {}},
      {{{"x"}, {"x"}}, {}, {{"L1", "L2"}}},
      {{{}, {}}, {}, {{"L1", "L2"}}},
      {{{"x", "y"}, {"y", "x"}}, {}, {}},
      {{{"x", "x"}, {"x"}}, {}, {}},
      {{{}, {"x"}}, {{"L1", "L2"}}, {}},
      {{{"x"}, {"x", "y"}, {"z"}}, {{"L1", "L2"}}, {}},
      {{{"x"}, {"x", "y"}, {"z"}, {"z", "w"}}, {{"L1", "L2", "L3", "L4"}}, {}},
      {{{"a"}, {"b"}, {"a"}, {"b"}}, {}, {{"L1", "L3"}, {"L2", "L4"}}},
  };
  for (const GroupCase& c : cases) {
    Gazetteer g;
    for (std::size_t i = 0; i < c.admins.size(); ++i) {
      const std::string id = "L" + std::to_string(i + 1);
      // Only the first place is written "Au"; the others differ in case and spacing but share the
      // index key "au", from which the group name must not be taken.
      g.entries.emplace(id, place(i == 0 ? "Au" : "AU ", c.admins[i]));
      index_place_name(g, "au", id);
    }
    std::vector<Ids> same, alike;
    for (const PlaceNameGroup& group : find_possible_same_places(g)) {
      EXPECT_EQ(group.name, "Au");  // the first place's text, as first seen
      same.push_back(group.ids);
    }
    for (const PlaceNameGroup& group : find_indistinguishable_place_notes(g)) alike.push_back(group.ids);
    EXPECT_EQ(same, c.possible_same) << ::testing::PrintToString(c.admins);
    EXPECT_EQ(alike, c.indistinguishable) << ::testing::PrintToString(c.admins);
  }
}

// Groups come out in name-key order and in id order within a name, so "au" yields two groups
// before "zell". Each group is named by the text of its first place, as "au" for L2 and L6.
TEST(PlaceNameGroups, NamesInKeyOrderAndEachGroupNamedByItsFirstPlace) {
  Gazetteer g = index_of_entries({
      {"L3", place("zell", {})},
      {"L4", place("Zell", {})},
      {"L1", place("Au", {"a"})},
      {"L2", place("au", {"b"})},
      {"L5", place("AU", {"a"})},
      {"L6", place("Au ", {"b"})},
  });
  index_place_name(g, "au", "L7");  // an id without an entry is passed over
  const std::vector<PlaceNameGroup> alike = find_indistinguishable_place_notes(g);
  EXPECT_EQ(alike, (std::vector<PlaceNameGroup>{{"Au", {"L1", "L5"}}, {"au", {"L2", "L6"}}, {"zell", {"L3", "L4"}}}));
  // Within each name the admin lists here are equal or unrelated, so no possible-same group
  // appears; empty indexes give no groups for any check.
  EXPECT_TRUE(find_possible_same_places(g).empty());
  EXPECT_TRUE(find_possible_same_places(Gazetteer{}).empty());
  EXPECT_TRUE(find_indistinguishable_place_notes(Gazetteer{}).empty());
  EXPECT_TRUE(list_guessed_coordinates(Gazetteer{}).empty());
}

}  // namespace
}  // namespace zr::places
