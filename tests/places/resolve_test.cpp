// Place text resolution: the longest comma prefix, aliases against names,
// qualifiers scored against admin names, and the coordinate fallback.
#include "places/resolve.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "places/place_notes.h"

namespace zr::places {
namespace {

using test_support::index_of;
using test_support::index_of_entries;
using test_support::place_note;
using Ids = std::vector<std::string>;

GazetteerEntry place(std::string name, Ids admin = {}, std::optional<double> lat = std::nullopt) {
  GazetteerEntry e;
  e.raw_first_seen = std::move(name);
  e.admin = std::move(admin);
  if (lat) e.coord = PlaceCoord{*lat, 0, CoordSource::Manual, {}, {}, {}};
  return e;
}

PlaceResolution unique(std::string id) { return PlaceUnique{std::move(id)}; }
PlaceResolution ambiguous(Ids ids) { return PlaceAmbiguous{std::move(ids)}; }
const PlaceResolution kNotFound = PlaceNotFound{};

// The latitude found for a text (the tests tell places apart by it).
std::optional<double> lat_of(const Gazetteer& g, std::string_view text) {
  const PlaceCoord* c = find_place_coord(g, text);
  return c ? std::optional<double>(c->lat) : std::nullopt;
}

TEST(PlaceNoteId, Forms) {
  for (std::string_view id : {"L1", "L007", "L18446744073709551616999"}) EXPECT_TRUE(is_place_note_id(id)) << id;
  for (std::string_view id : {"", "L", "l12", "L12a", "L 12", "L+12", " L1", "X1"}) {
    EXPECT_FALSE(is_place_note_id(id)) << id;
  }
}

TEST(ResolvePlace, EmptyTextsMatchNothing) {
  const Gazetteer g = index_of_entries({{"L1", place("Ulm", {}, 1)}});
  for (std::string_view text : {"", " , ,", ",", "  "}) {
    EXPECT_FALSE(match_place_text(g, text, true)) << text;
    EXPECT_EQ(resolve_place_note(g, text), kNotFound) << text;
    EXPECT_EQ(find_place_coord(g, text), nullptr) << text;
  }
}

TEST(ResolvePlace, LongestCommaPrefix) {
  const Gazetteer g = index_of_entries({
      {"L1", place("Ulm, Danube", {}, 1)},
      {"L2", place("Ulm", {"danube"}, 2)},
      {"L3", place("Ulm", {}, 3)},
  });
  EXPECT_EQ(match_place_text(g, "Ulm,  DANUBE ", true), (PlaceNameMatch{"L1", 2, false, "ulm, danube"}));
  EXPECT_EQ(resolve_place_note(g, "Ulm,  DANUBE "), unique("L1"));
  // Without the whole text indexed, the first part matches and the second
  // qualifies: only L2 holds it.
  EXPECT_EQ(match_place_text(g, "Ulm, Danube, Europe", true), (PlaceNameMatch{"L1", 2, false, "ulm, danube"}));
  EXPECT_EQ(match_place_text(g, "ulm,Swabia,Danube", true), (PlaceNameMatch{"L2", 1, false, "ulm"}));
  EXPECT_EQ(resolve_place_note(g, "ulm,Swabia,Danube"), unique("L2"));
  // A trailing comma leaves an empty last part; the whole text's key drops it.
  EXPECT_EQ(match_place_text(g, "Ulm,", true), (PlaceNameMatch{"L2", 2, false, "ulm"}));
  EXPECT_EQ(resolve_place_note(g, "Ulm,"), ambiguous({"L2", "L3"}));
  EXPECT_EQ(resolve_place_note(g, "Bonn, Danube"), kNotFound);
}

TEST(ResolvePlace, AliasAgainstName) {
  const Gazetteer g = index_of({
      place_note("L1", "id: L1\nname: Neustadt\n"),
      place_note("L2", "id: L2\nname: Neustadt\n"),
      place_note("L3", "id: L3\nname: Hilltop\naliases: [Neustadt, Old Mill]\n"),
      place_note("L4", "id: L4\nname: \"Old Mill, Upper\"\n"),
  });
  // For one prefix the alias wins over the name of other places.
  EXPECT_EQ(match_place_text(g, "Neustadt", true), (PlaceNameMatch{"L3", 1, true, "neustadt"}));
  EXPECT_EQ(resolve_place_note(g, "Neustadt, Swabia"), unique("L3"));
  // A longer prefix known as a name beats a shorter one known as an alias.
  EXPECT_EQ(resolve_place_note(g, "Old Mill, Upper"), unique("L4"));
  EXPECT_EQ(resolve_place_note(g, "Old Mill, Lower"), unique("L3"));
}

TEST(ResolvePlace, QualifiersScoreAdminNames) {
  const Gazetteer g = index_of_entries({
      {"L1", place("Neustadt", {"hesse"}, 1)},
      {"L2", place("Neustadt", {"saxony", "hesse"}, 2)},
      {"L3", place("Neustadt", {"q", "r"}, 3)},
      {"L4", place("Neustadt", {"r"}, 4)},
  });
  EXPECT_EQ(resolve_place_note(g, "Neustadt, Saxony"), unique("L2"));
  EXPECT_EQ(resolve_place_note(g, "Neustadt, HESSE"), ambiguous({"L1", "L2"}));
  EXPECT_EQ(resolve_place_note(g, "Neustadt, Bavaria"), ambiguous({"L1", "L2", "L3", "L4"}));
  EXPECT_EQ(resolve_place_note(g, "Neustadt, , Saxony,"), unique("L2"));  // empty parts are no qualifiers
  // A qualifier written twice counts twice.
  const std::vector<std::string> q = {"hesse", "hesse", "r"};
  EXPECT_EQ(count_admin_matches(g, q, "L1"), 2u);
  EXPECT_EQ(count_admin_matches(g, q, "L4"), 1u);
  EXPECT_EQ(count_admin_matches(g, q, "L9"), 0u);
  EXPECT_EQ(resolve_place_note(g, "Neustadt, Hesse, Hesse, R"), ambiguous({"L1", "L2"}));
  EXPECT_EQ(resolve_place_note(g, "Neustadt, Q, Q, R"), unique("L3"));
  // Admin names are compared with name keys byte for byte.
  const Gazetteer raw = index_of_entries({{"L1", place("Ulm", {"Swabia"})}, {"L2", place("Ulm", {"bavaria"})}});
  EXPECT_EQ(resolve_place_note(raw, "Ulm, Swabia"), ambiguous({"L1", "L2"}));
}

TEST(ResolvePlace, OnlyPlaceNoteIdsResolve) {
  const Gazetteer g = index_of_entries({
      {"g1", place("Bonn", {}, 1)},
      {"L01", place("Köln", {}, 2)},
      {"k", place("Köln", {}, 3)},
      {"L2", place("Köln", {}, 4)},
  });
  EXPECT_EQ(resolve_place_note(g, "Bonn"), kNotFound);
  EXPECT_EQ(lat_of(g, "Bonn"), 1.0);  // the lenient match's first candidate, of any id
  EXPECT_EQ(resolve_place_note(g, "KÖLN"), ambiguous({"L01", "L2"}));
  EXPECT_EQ(lat_of(g, "Köln"), std::nullopt);  // ambiguous: no coordinate at all
}

TEST(ResolvePlace, LenientMatchPassesOverPrefixesWithoutCoordinate) {
  const Gazetteer g = index_of_entries({
      {"a", place("Au, Inn")},  // no coordinate
      {"b", place("Au", {}, 7)},
  });
  EXPECT_EQ(match_place_text(g, "Au, Inn, Bavaria", true), (PlaceNameMatch{"a", 2, false, "au, inn"}));
  EXPECT_EQ(match_place_text(g, "Au, Inn, Bavaria", false), (PlaceNameMatch{"b", 1, false, "au"}));
  EXPECT_EQ(lat_of(g, "Au, Inn, Bavaria"), 7.0);
  // The whole text is never passed over.
  EXPECT_EQ(match_place_text(g, "Au, Inn", false), (PlaceNameMatch{"a", 2, false, "au, inn"}));
  EXPECT_EQ(lat_of(g, "Au, Inn"), std::nullopt);
}

TEST(ResolvePlace, UniquePlaceNoteWithoutCoordinateStops) {
  const Gazetteer g = index_of_entries({{"L1", place("Au, Inn")}, {"b", place("Au", {}, 7)}});
  EXPECT_EQ(resolve_place_note(g, "Au, Inn, Bavaria"), unique("L1"));
  EXPECT_EQ(lat_of(g, "Au, Inn, Bavaria"), std::nullopt);
}

TEST(ResolvePlace, CandidatesAreTheMatchedNamesOwnList) {
  // A note renamed L1 while places.json still knows it as Hill: L1 heads the
  // lists of both names, but only Hill's list holds L2.
  const Gazetteer g = index_of_entries({
      {"L1", place("Hill")},
      {"L2", place("Hill")},
  });
  Gazetteer renamed = g;
  renamed.entries.at("L1").raw_first_seen = "Mount";
  index_place_name(renamed, "mount", "L1");
  EXPECT_EQ(resolve_place_note(renamed, "Mount"), unique("L1"));
  EXPECT_EQ(resolve_place_note(renamed, "Hill"), ambiguous({"L1", "L2"}));  // the stale name still leads to L1
  const PlaceNameMatch stale{"L1", 1, false, "hill"};
  EXPECT_EQ(place_candidates(renamed, stale, "Hill"), (Ids{"L1", "L2"}));
  const PlaceNameMatch own{"L1", 1, false, "mount"};
  EXPECT_EQ(place_candidates(renamed, own, "Mount"), (Ids{"L1"}));
}

// A text of many commas is resolved in time proportional to its length, not
// its length times its number of parts.
TEST(ResolvePlace, TextOfManyCommasStaysCheap) {
  const Gazetteer g = index_of_entries({{"L1", place("Ulm", {"bavaria"}, 1)}, {"L2", place("Ulm", {"baden"}, 2)}});
  std::string text = "Ulm";
  for (int i = 0; i < 200000; ++i) text += ", Baden";
  EXPECT_EQ(resolve_place_note(g, text), unique("L2"));
  EXPECT_EQ(lat_of(g, text), 2);
  EXPECT_EQ(resolve_place_note(g, std::string(400000, ',')), kNotFound);
}

}  // namespace
}  // namespace zr::places
