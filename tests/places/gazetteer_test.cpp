// The place index: the order of place ids, the name index, and what the
// loader makes of places.json and the place notes.
#include "places/gazetteer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "places/place_notes.h"
#include "support/temp_dir.h"

namespace zr::places {
namespace {

using test_support::index_of;
using test_support::place_note;
using Ids = std::vector<std::string>;

// Ids made of "L" and digits come first, ordered by numeric value and then by bytes, so L007
// precedes L7 and L0 precedes L00. All other ids, such as a bare "L", "L+12", "l12" or "L12a",
// follow in byte order. The cases at the 64-bit maximum, one above it, and the 25-digit run show
// the number is not capped at 64 bits.
TEST(ComparePlaceIds, NumberedFirstByNumberThenBytes) {
  const std::string max = "L18446744073709551615";
  const std::string beyond = "L18446744073709551616";
  const std::string long_run = "L" + std::string(25, '9');
  struct Pair {
    std::string a, b;
  };
  // Each pair in strictly ascending order.
  const Pair ascending[] = {
      {"L9", "L10"},    {"L007", "L7"},     {"L7", "L08"}, {"L10", "Hilltop"},
      {"L0", "L00"},    {max, "L"},         {"L99", max},  {max, beyond},
      {"L1", long_run}, {beyond, long_run}, {"L", "L+12"}, {"L 12", "L12a"},
      {"L12", "l12"},   {"L5", "L12a"},     {"", "a"},     {"L" + std::string(25, '0'), "L1"},
  };
  for (const Pair& p : ascending) {
    EXPECT_EQ(compare_place_ids(p.a, p.b), std::strong_ordering::less) << p.a << " < " << p.b;
    EXPECT_EQ(compare_place_ids(p.b, p.a), std::strong_ordering::greater) << p.b << " > " << p.a;
  }
  EXPECT_EQ(compare_place_ids(long_run, long_run), std::strong_ordering::equal);
  EXPECT_EQ(compare_place_ids("L7", "L7"), std::strong_ordering::equal);
}

// The ids under a name stay sorted by compare_place_ids and appear once each, whatever order or
// repeats they are entered in.
TEST(IndexPlaceName, SortedWithoutRepeats) {
  Gazetteer g;
  for (const char* id : {"Hilltop", "L10", "L9", "L10", "Hilltop", "L007", "L7"}) index_place_name(g, "hill", id);
  EXPECT_EQ(g.by_name.at("hill"), (Ids{"L007", "L7", "L9", "L10", "Hilltop"}));
}

// With no places.json and no notes the index is empty, but it still records the vault root.
TEST(LoadGazetteer, NothingToReadGivesAnEmptyIndex) {
  testing::TempDir v{"zr-places"};
  const Gazetteer g = load_gazetteer(v.root(), {});
  EXPECT_TRUE(g.entries.empty() && g.by_name.empty() && g.by_alias.empty());
  EXPECT_EQ(g.vault, v.root());
}

// The name key is the text lowercased with spaces and commas trimmed from the ends, so " Ulm ,"
// and "ULM" share the key "ulm".
TEST(LoadGazetteer, FileEntriesAreIndexedByTheirNames) {
  testing::TempDir v{"zr-places"};
  v.write("places.json", R"({"entries":{"g1":{"raw_first_seen":" Ulm ,"},"g2":{"raw_first_seen":"ULM"},
                            "g3":{"raw_first_seen":" , "}}})");
  const Gazetteer g = load_gazetteer(v.root(), {});
  EXPECT_EQ(g.entries.size(), 3u);
  EXPECT_EQ(g.by_name.at("ulm"), (Ids{"g1", "g2"}));
  EXPECT_EQ(g.by_name.size(), 1u);  // an empty key indexes nothing; g3 stays in the entries
}

// The file is ignored as a whole, and the notes are still loaded, in three cases: trailing text
// after the JSON, a byte that is not valid UTF-8, or a folder where the file should be.
TEST(LoadGazetteer, UnusableFileLeavesTheNotes) {
  const std::vector<notes::PlaceNote> notes = {place_note("L1", "id: L1\nname: Ulm\n")};
  for (std::string_view file : {std::string_view(R"({"entries":{"g1":{"raw_first_seen":"Bonn"}}} x)"),
                                std::string_view("{\"entries\":{\"g1\":{\"raw_first_seen\":\"Bonn\xFF\"}}}")}) {
    testing::TempDir v{"zr-places"};
    v.write("places.json", file);
    const Gazetteer g = load_gazetteer(v.root(), notes);
    EXPECT_EQ(g.entries.size(), 1u) << file;
    EXPECT_TRUE(g.entries.contains("L1"));
  }
  testing::TempDir v{"zr-places"};
  v.mkdir("places.json");  // a folder: unreadable
  EXPECT_EQ(load_gazetteer(v.root(), notes).entries.size(), 1u);
}

// The raw text is trimmed at the ends with its inner spaces kept, while the key also collapses
// space runs and lowercases. The coordinate keeps display name, region and country untrimmed.
// Admin keys and alias keys are normalized like names, and an alias keeps its trimmed text.
TEST(LoadGazetteer, NoteEntry) {
  const Gazetteer g = index_of({place_note("Ulm", R"(
name: "  Ulm,  an der  Donau  "
lat: 48.4
lon: 9.99
source: guessed
display_name: ""
region: "  Swabia "
country: Germany
county: ",,"
parish: St. Georg
aliases: ["  Ulma ", "ulm,  an der donau", " ,, ", "Olm"]
historical_names: [{name: Ulma, from: 800}]
)")});
  ASSERT_EQ(g.entries.size(), 1u);
  const auto& [key, e] = *g.entries.begin();
  EXPECT_EQ(key, "ulm, an der donau");  // no id: the name key
  EXPECT_EQ(e.raw_first_seen, "Ulm,  an der  Donau");
  EXPECT_EQ(e.coord, (PlaceCoord{48.4, 9.99, CoordSource::Guessed, "", "  Swabia ", "Germany"}));
  EXPECT_EQ(e.hierarchy, (PlaceHierarchy{",,", "  Swabia ", "Germany", "St. Georg"}));
  EXPECT_EQ(e.admin, (Ids{"swabia", "germany", "st. georg"}));  // county, region, country, parish; empty keys left out
  EXPECT_EQ(e.historical_names, (std::vector<HistoricalName>{{"Ulma", 800, std::nullopt}}));
  EXPECT_EQ(g.by_name.at("ulm, an der donau"), (Ids{"ulm, an der donau"}));
  // The alias in the name's own key and the blank one are not entered.
  ASSERT_EQ(g.by_alias.size(), 2u);
  EXPECT_EQ(g.by_alias.at("ulma"), (AliasTarget{"ulm, an der donau", "Ulma"}));
  EXPECT_EQ(g.by_alias.at("olm"), (AliasTarget{"ulm, an der donau", "Olm"}));
}

// A note is left out, with or without an id, when its name normalizes to an empty key, whether the
// name is empty, blank or only commas.
TEST(LoadGazetteer, NotesPassedOver) {
  const Gazetteer g = index_of({
      place_note("a", "id: L1\nname: \"\"\n"),
      place_note("b", "id: L2\nname: \"  \"\n"),
      place_note("c", "id: L3\nname: \", ,\"\n"),
      place_note("d", "name: \" ,\"\n"),
      place_note("e", "id: \" L4 \"\nname: Ulm\n"),
  });
  ASSERT_EQ(g.entries.size(), 1u);
  EXPECT_TRUE(g.entries.contains(" L4 "));  // an id is taken as written
}

// A lat without a lon gives no coordinate, but the hierarchy and admin keys are still read from
// the same note.
TEST(LoadGazetteer, CoordinateNeedsBothNumbers) {
  const Gazetteer g = index_of({place_note("L1", "id: L1\nname: Ulm\nlat: 48\ndisplay_name: Ulm\ncountry: DE\n")});
  const GazetteerEntry& e = g.entries.at("L1");
  EXPECT_FALSE(e.coord);
  EXPECT_EQ(e.hierarchy.country, "DE");
  EXPECT_EQ(e.admin, (Ids{"de"}));
}

// Only the four exact lowercase words pick a source; another case, a padded or empty word, or no
// source line at all gives Manual.
TEST(LoadGazetteer, CoordinateSourceWords) {
  const std::pair<const char*, CoordSource> words[] = {
      {"source: geonames", CoordSource::Geonames}, {"source: online", CoordSource::Online},
      {"source: guessed", CoordSource::Guessed},   {"source: manual", CoordSource::Manual},
      {"source: Online", CoordSource::Manual},     {"source: \" online\"", CoordSource::Manual},
      {"source: \"\"", CoordSource::Manual},       {"", CoordSource::Manual},
  };
  for (const auto& [line, source] : words) {
    const Gazetteer g = index_of({place_note("L1", std::string("id: L1\nname: Ulm\nlat: 1\nlon: 2\n") + line + "\n")});
    ASSERT_TRUE(g.entries.at("L1").coord) << line;
    EXPECT_EQ(g.entries.at("L1").coord->source, source) << line;
  }
}

TEST(LoadGazetteer, CanonicalNoteWinsWhateverThePathOrder) {
  // L5.md comes first in path order, but a note named after its id goes last.
  const Gazetteer g = index_of({
      place_note("L5", "id: L5\nname: Lower Mill\naliases: [Kept]\n"),
      place_note("Mill", "id: L5\nname: Mill\naliases: [Dropped]\n"),
  });
  EXPECT_EQ(g.entries.at("L5").raw_first_seen, "Lower Mill");
  EXPECT_EQ(g.by_name.at("mill"), (Ids{"L5"}));  // the replaced name stays indexed
  EXPECT_EQ(g.by_name.at("lower mill"), (Ids{"L5"}));
  // The replaced note's aliases are removed, unlike its name key.
  EXPECT_FALSE(g.by_alias.contains("dropped"));
  EXPECT_EQ(g.by_alias.at("kept").id, "L5");
  // Neither canonical: the later in path order wins.
  const Gazetteer h = index_of({place_note("A", "id: L5\nname: First\n"), place_note("B", "id: L5\nname: Second\n")});
  EXPECT_EQ(h.entries.at("L5").raw_first_seen, "Second");
}

// A note whose id is in places.json replaces that entry whole, losing its coordinate and admin
// keys, while the file's name key stays indexed. "hill" gathers L9 from a note, L10 from both the
// file and a note, and Hilltop from the file, in id order.
TEST(LoadGazetteer, NoteReplacesTheFileEntryWhole) {
  testing::TempDir v{"zr-places"};
  v.write("places.json", R"({"entries":{"L3":{"raw_first_seen":"Old Town","coord":[1,2,"online"],"admin":["x"]},
                            "L10":{"raw_first_seen":"Hill"},"Hilltop":{"raw_first_seen":"hill"}}})");
  const std::vector<notes::PlaceNote> notes = {place_note("L3", "id: L3\nname: New Town\n"),
                                               place_note("L9", "id: L9\nname: HILL\n"),
                                               place_note("x", "id: L10\nname: Hill\n")};
  const Gazetteer g = load_gazetteer(v.root(), notes);
  EXPECT_EQ(g.entries.at("L3"), (GazetteerEntry{"New Town", std::nullopt, {}, {}, PlaceHierarchy{}}));
  EXPECT_EQ(g.by_name.at("old town"), (Ids{"L3"}));
  EXPECT_EQ(g.by_name.at("hill"), (Ids{"L9", "L10", "Hilltop"}));
}

TEST(LoadGazetteer, AliasKeysGoToTheLastPlaceEntered) {
  const Gazetteer g = index_of({
      place_note("a", "id: L1\nname: Ulm\naliases: [Old, \"old \"]\n"),
      place_note("b", "id: L2\nname: Bonn\naliases: [Shared]\n"),
      place_note("c", "id: L3\nname: Köln\naliases: [shared]\n"),
  });
  EXPECT_EQ(g.by_alias.at("old"), (AliasTarget{"L1", "old"}));  // the later alias text of one note
  // Across notes an alias key goes to the later place, so L3 replaces L2's target for "shared".
  EXPECT_EQ(g.by_alias.at("shared"), (AliasTarget{"L3", "shared"}));
  // A note entered again for an id drops only the aliases it still holds.
  const Gazetteer h = index_of({
      place_note("a", "id: L1\nname: Ulm\naliases: [One, Two]\n"),
      place_note("b", "id: L2\nname: Bonn\naliases: [Two]\n"),
      place_note("L1", "id: L1\nname: Ulm\naliases: [Three]\n"),
  });
  // Entering L1 again removes "one", which only it held, but not "two", which L2 had taken over in
  // the meantime.
  EXPECT_FALSE(h.by_alias.contains("one"));
  EXPECT_EQ(h.by_alias.at("two").id, "L2");
  EXPECT_EQ(h.by_alias.at("three").id, "L1");
}

// Notes not named after their id, including one without an id, keep their order at the front, and
// notes named after their id follow in their own order; this is how a canonical note comes to be
// entered last.
TEST(SortPlaceNotes, CanonicalNotesLastInTheirOrder) {
  const std::vector<notes::PlaceNote> notes = {
      place_note("L1", "id: L1\nname: a\n"),
      place_note("x", "id: L2\nname: b\n"),
      place_note("L3", "id: L3\nname: c\n"),
      place_note("L4", "name: d\n"),
  };
  std::vector<std::string> order;
  for (const notes::PlaceNote* n : sort_place_notes(notes)) order.push_back(n->front_matter.name);
  EXPECT_EQ(order, (Ids{"b", "d", "a", "c"}));
}

}  // namespace
}  // namespace zr::places
