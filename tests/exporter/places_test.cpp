/*
 * Checks place output and the context behind it. gedcom_write_place adds broader names and a MAP
 * block, both looked up by the trimmed place text. coordinate_text formats the numbers.
 * collect_used_places gathers one trimmed form per name key from the tree. build_export_context
 * fills both lookups from a gazetteer read from places.json in a temporary vault.
 */
#include <algorithm>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "exporter/export_context.h"
#include "exporter/place_lines.h"
#include "exporter/writer_fixture.h"
#include "places/gazetteer.h"
#include "support/temp_dir.h"
#include "text/text.h"

namespace zr::exporter {
namespace {

using namespace test;

std::string place_lines(std::string_view text, const ExportContext& context) {
  std::string out;
  gedcom_write_place(out, text, context);
  return zr::testing::utf8_lines_checked(std::move(out));
}

// A broader name is trimmed, any line break in it becomes a space, and it is appended only when no
// comma-separated part already matches it ignoring case. So Austria is not repeated after Linz,
// Austria, both Monaco names are dropped, and blank or absent names are skipped. The written place
// text is itself trimmed.
TEST(GedcomPlaces, BroaderNamesAreAppendedOnce) {
  ExportContext context;
  context.broader_names.emplace("Linz", BroaderNames{"Upper Austria", "Austria"});
  context.broader_names.emplace("Linz, Austria", BroaderNames{"Upper Austria", "Austria"});
  context.broader_names.emplace("Bremen", BroaderNames{" Bremen ", "Germany"});
  context.broader_names.emplace("Monaco", BroaderNames{"Monaco", "MONACO"});
  context.broader_names.emplace("Vaduz", BroaderNames{std::nullopt, " Liechtenstein"});
  context.broader_names.emplace("X,, Y", BroaderNames{" ", "y"});
  context.broader_names.emplace("Hof", BroaderNames{"Line\nbreak", std::nullopt});
  EXPECT_EQ(place_lines("Linz", context), "2 PLAC Linz, Upper Austria, Austria\n");
  EXPECT_EQ(place_lines("Linz, Austria", context), "2 PLAC Linz, Austria, Upper Austria\n");
  EXPECT_EQ(place_lines("Bremen", context), "2 PLAC Bremen, Germany\n");
  EXPECT_EQ(place_lines("Monaco", context), "2 PLAC Monaco\n");
  EXPECT_EQ(place_lines("Vaduz", context), "2 PLAC Vaduz, Liechtenstein\n");
  EXPECT_EQ(place_lines("X,, Y", context), "2 PLAC X,, Y\n");
  EXPECT_EQ(place_lines("Hof", context), "2 PLAC Hof, Line break\n");
  // Looked up by the trimmed text, exactly.
  EXPECT_EQ(place_lines("  Linz \t", context), "2 PLAC Linz, Upper Austria, Austria\n");
  EXPECT_EQ(place_lines("linz", context), "2 PLAC linz\n");
  EXPECT_EQ(place_lines(" Nowhere ", context), "2 PLAC Nowhere\n");
}

// A positive latitude gives N and a negative one S; longitude gives E and W the same way. The
// magnitude is written with the shortest digits that round-trip and, in these cases, without an
// exponent, so 1e-10 becomes 0.0000000001 and 0.1 + 0.2 shows all seventeen digits.
TEST(GedcomPlaces, Coordinates) {
  struct Case {
    double lat, lon;
    const char* lati;
    const char* lon_text;
  };
  const Case cases[] = {
      {48.3069, 14.2858, "N48.3069", "E14.2858"},
      {-33.8688, 151.2093, "S33.8688", "E151.2093"},
      {0.0, -87.9065, "N0", "W87.9065"},
      {-0.0, -0.0, "N0", "E0"},  // never "N-0"
      {14.0, 0.00001, "N14", "E0.00001"},
      {-90, 1e-10, "S90", "E0.0000000001"},
      {0.1 + 0.2, 180, "N0.30000000000000004", "E180"},
  };
  for (const Case& c : cases) {
    ExportContext context;
    context.coordinates.emplace("P", Coordinates{c.lat, c.lon});
    EXPECT_EQ(place_lines("P", context),
              std::string("2 PLAC P\n3 MAP\n4 LATI ") + c.lati + "\n4 LONG " + c.lon_text + "\n")
        << c.lati;
  }
  // Large magnitudes are written out in full digits as well.
  EXPECT_EQ(coordinate_text(1e21), "1000000000000000000000");
}

// Places are gathered from birth, death, other events, attributes, marriages in unresolved links
// and family events, then trimmed, sorted and freed of duplicates. Graz is missing because its
// person is a research person, while Bad Ischl from that person's family is kept. Events with no
// place add nothing.
TEST(GedcomPlaces, UsedPlacesOneFormPerNameKey) {
  Tree tree;
  Person& a = add_person(tree, "@I1@");
  a.birth = Event::empty(EventKind::Birth);
  a.birth->place = place("  Linz ");
  a.death = Event::empty(EventKind::Death);
  a.death->place = place("Wels");
  Event e = Event::empty(EventKind::Residence);
  e.place = place("Steyr");
  a.events = {e};
  Attribute fact;
  fact.place = place("Enns");
  a.attributes = {fact};
  MarriageRecord m;
  Event wedding = Event::empty(EventKind::Marriage);
  wedding.place = place("Ried");
  m.events = {wedding};
  a.unresolved_links.edit().marriages = {m};
  Person& b = add_person(tree, "@I2@");
  b.birth = Event::empty(EventKind::Birth);
  b.birth->place = place("Linz");
  Person& hidden = add_person(tree, "@I3@");
  hidden.research = true;
  hidden.birth = Event::empty(EventKind::Birth);
  hidden.birth->place = place("Graz");
  Family& f = add_family(tree, "@F1@", "@I3@");
  Event divorce = Event::empty(EventKind::Divorce);
  divorce.place = place("Bad Ischl");
  f.events = {divorce, Event::empty(EventKind::Marriage)};

  EXPECT_EQ(collect_used_places(tree),
            (std::vector<std::string>{"Bad Ischl", "Enns", "Linz", "Ried", "Steyr", "Wels"}));

  // Two forms of one key: the context has one of them.
  add_person(tree, "@I4@").birth = Event::empty(EventKind::Birth);
  tree.persons.at("@I4@").birth->place = place("LINZ");
  const auto used = collect_used_places(tree);
  // Exactly one of Linz and LINZ is returned, whichever form the collector met first.
  EXPECT_EQ(std::ranges::count_if(used, [](const std::string& s) { return s == "Linz" || s == "LINZ"; }), 1);
}

// Many records are keyed in runs on the pool: the form kept for a key is
// still the one met first in the order of the maps, persons before families.
TEST(GedcomPlaces, FirstFormMetAcrossManyRecords) {
  Tree tree;
  const std::vector<std::string> forms = {"Linz", "LINZ", " linz ", "Linz "};
  for (int n = 0; n < 9000; ++n) {
    Person& p = add_person(tree, fmt::format("@I{}@", n));
    p.birth = Event::empty(EventKind::Birth);
    // Four forms of one key cycle over the persons, and every fifth person is a research person
    // whose place does not count.
    p.birth->place = place(forms[static_cast<std::size_t>(n) % forms.size()]);
    p.research = n % 5 == 0;
  }
  for (int n = 0; n < 3000; ++n) {
    Family& f = add_family(tree, fmt::format("@F{}@", n), "@I1@");
    Event e = Event::empty(EventKind::Marriage);
    e.place = place(fmt::format("Town {}", n % 7));
    f.events = {e};
  }
  // The expected form is the trimmed birth place of the first non-research person in the map's
  // iteration order.
  std::string first;
  for (const auto& [id, p] : tree.persons) {
    if (!p.research) {
      first = std::string(text::trim(p.birth->place->name));
      break;
    }
  }
  std::vector<std::string> expected = {first};
  for (int n = 0; n < 7; ++n) expected.push_back(fmt::format("Town {}", n));
  std::ranges::sort(expected);
  EXPECT_EQ(collect_used_places(tree), expected);
}

TEST(GedcomPlaces, ContextFromThePlaceIndex) {
  testing::TempDir vault{"zr-export"};
  vault.write("places.json", R"({"entries": {
      "L1": {"raw_first_seen": "Linz", "coord": {"lat": 48.3, "lon": 14.3, "source": "manual",
                                                "region": "Upper Austria", "country": "Austria"}},
      "L2": {"raw_first_seen": "Ulm", "coord": {"lat": 48.4, "lon": 10.0, "source": "manual"}},
      "L3": {"raw_first_seen": "Steyr"},
      "L4": {"raw_first_seen": "Hof", "coord": {"lat": 50.3, "lon": 11.9, "source": "manual"}},
      "L5": {"raw_first_seen": "Hof", "coord": {"lat": 48.6, "lon": 13.1, "source": "manual"}}}})");
  const places::Gazetteer index = places::load_gazetteer(vault.root(), {});

  Tree tree;
  Person& a = add_person(tree, "@I1@");
  for (const char* name : {"Linz", " Ulm ", "Steyr", "Hof", "Nowhere"}) {
    Event e = Event::empty(EventKind::Residence);
    e.place = place(name);
    a.events.push_back(e);
  }
  // The event place ' Ulm ' is keyed by its trimmed text Ulm. Only Linz carries a region and
  // country, which become the single broader-names entry.
  const ExportContext context = build_export_context(tree, index);
  // No coordinate, an ambiguous name and an unknown one give no entries.
  EXPECT_EQ(context.coordinates.size(), 2u);
  EXPECT_EQ(context.coordinates.at("Linz"), (Coordinates{48.3, 14.3}));
  EXPECT_EQ(context.coordinates.at("Ulm"), (Coordinates{48.4, 10.0}));
  ASSERT_EQ(context.broader_names.size(), 1u);
  EXPECT_EQ(context.broader_names.at("Linz"), (BroaderNames{"Upper Austria", "Austria"}));
}

}  // namespace
}  // namespace zr::exporter
