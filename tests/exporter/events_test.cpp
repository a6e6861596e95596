/*
 * Checks the GEDCOM lines written for events and attributes, and the tag tables behind them. The
 * kind passed to gedcom_write_event picks the tag and can differ from the event's own kind. The
 * family flag switches between the person and family tables, and a kind with no tag falls back to
 * an EVEN line with an English TYPE. A death with neither date nor place takes the short "DEAT Y"
 * form. Values are flattened onto one line, and sub-lines keep a fixed order.
 */
#include "exporter/events.h"

#include <gtest/gtest.h>

#include "exporter/writer_fixture.h"

namespace zr::exporter {
namespace {

using namespace test;

// Builds an empty event of the given kind, with an optional date. Passing an empty string sets a
// date that is present but blank.
Event event(EventKind kind, std::optional<std::string> date = std::nullopt) {
  Event e = Event::empty(kind);
  e.date = std::move(date);
  return e;
}

TEST(GedcomEvents, TagsTypesAndTheShortDeathForm) {
  Event noted_death = event(EventKind::Death);
  noted_death.label = "presumed";
  noted_death.note = "a\nb";
  noted_death.cause = "fever";
  noted_death.value = "not written";
  noted_death.citations = {cite("S1")};
  Event caused = event(EventKind::Death);
  caused.cause = "fever";
  Event placed_blank = event(EventKind::Death);
  placed_blank.place = place("");
  Event christening = event(EventKind::Other);
  christening.label = "christening";
  Event engaged = event(EventKind::Engagement);
  engaged.label = "Verlobung";
  Event census = event(EventKind::Census);
  census.value = "household\nof four";
  census.label = " ";
  Event blank_value = event(EventKind::Census);
  blank_value.value = "  ";
  Event full = event(EventKind::Residence, "1 JAN\n1900");
  full.label = "lodger";
  full.value = "with the Webers";
  full.place = place("Ulm");
  full.age = "32";
  full.agency = "council";
  full.address = "Hauptstr. 1";
  full.cause = "work";
  full.note = "note";
  full.citations = {cite("S1")};

  struct Case {
    const char* what;
    EventKind as;
    Event e;
    bool family;
    std::string lines;
  };
  // The order in the last case fixes the sub-line sequence: TYPE, DATE, PLAC, CAUS, AGE, AGNC,
  // ADDR, NOTE, SOUR. In that case, the date's line break becomes a space.
  const Case cases[] = {
      {"empty death", EventKind::Death, event(EventKind::Death), false, "1 DEAT Y\n"},
      {"death with only a cause", EventKind::Death, caused, false, "1 DEAT Y\n2 CAUS fever\n"},
      {"short form: type, note, details, citations", EventKind::Death, noted_death, false,
       "1 DEAT Y\n2 TYPE presumed\n2 NOTE a\n3 CONT b\n2 CAUS fever\n2 SOUR S1\n"},
      {"dated death", EventKind::Death, event(EventKind::Death, "1900"), false, "1 DEAT\n2 DATE 1900\n"},
      {"empty date counts as a date", EventKind::Death, event(EventKind::Death, ""), false, "1 DEAT\n"},
      {"place of empty name counts as a place", EventKind::Death, placed_blank, false, "1 DEAT\n"},
      {"vital event written as its slot", EventKind::Birth, event(EventKind::Other, "1800"), false,
       "1 BIRT\n2 DATE 1800\n"},
      {"person divorce", EventKind::Divorce, event(EventKind::Divorce, "1900"), false,
       "1 EVEN\n2 TYPE Divorce\n2 DATE 1900\n"},
      {"family divorce", EventKind::Divorce, event(EventKind::Divorce, "1900"), true, "1 DIV\n2 DATE 1900\n"},
      {"family birth", EventKind::Birth, event(EventKind::Birth), true, "1 EVEN\n2 TYPE Birth\n"},
      {"family death", EventKind::Death, event(EventKind::Death), true, "1 DEAT Y\n"},
      {"family separation", EventKind::Separation, event(EventKind::Separation), true, "1 SEP\n"},
      {"other with its word", EventKind::Other, christening, false, "1 EVEN\n2 TYPE christening\n"},
      {"other without label", EventKind::Other, event(EventKind::Other), false, "1 EVEN\n"},
      {"tagless kind drops its own label", EventKind::Engagement, engaged, false, "1 EVEN\n2 TYPE Engagement\n"},
      {"bat mitzvah", EventKind::BasMitzvah, event(EventKind::BasMitzvah), true, "1 EVEN\n2 TYPE Bat Mitzvah\n"},
      {"person marriage", EventKind::Marriage, event(EventKind::Marriage), false, "1 MARR\n"},
      {"value flattened, blank label dropped", EventKind::Census, census, false, "1 CENS household of four\n"},
      {"blank value", EventKind::Census, blank_value, false, "1 CENS\n"},
      {"every line", EventKind::Residence, full, false,
       "1 RESI with the Webers\n2 TYPE lodger\n2 DATE 1 JAN 1900\n2 PLAC Ulm\n2 CAUS work\n2 AGE 32\n"
       "2 AGNC council\n2 ADDR Hauptstr. 1\n2 NOTE note\n2 SOUR S1\n"},
  };
  // No case writes a pointer, so an empty tree is enough. Citation S1 is written by name because
  // the tree lacks it.
  const Tree tree;
  for (const Case& c : cases) {
    EXPECT_EQ(written(tree, [&](GedcomWriter& w) { gedcom_write_event(w, c.as, c.e, c.family); }), c.lines) << c.what;
  }
}

TEST(GedcomEvents, TagTables) {
  EXPECT_EQ(gedcom_event_tag(EventKind::FirstCommunion, false), "FCOM");
  EXPECT_EQ(gedcom_event_tag(EventKind::FirstCommunion, true), "");
  EXPECT_EQ(gedcom_event_tag(EventKind::MarriageSettlement, true), "MARS");
  EXPECT_EQ(gedcom_event_tag(EventKind::Annulment, true), "ANUL");
  EXPECT_EQ(gedcom_event_tag(EventKind::Other, true), "EVEN");
  EXPECT_EQ(event_kind_english_name(EventKind::MarriageBann), "Marriage Banns");
  EXPECT_EQ(gedcom_attribute_tag(AttributeKind::CountOfMarriages), "NMR");
  EXPECT_EQ(gedcom_attribute_tag(AttributeKind::NationalIdNumber), "IDNO");
  EXPECT_EQ(gedcom_attribute_tag(AttributeKind::Other), "FACT");
  // Every kind with no tag in a table has an English name for its TYPE line.
  for (int k = 0; k < kEventKindCount; ++k) {
    const auto kind = static_cast<EventKind>(k);
    for (bool family : {false, true}) {
      if (gedcom_event_tag(kind, family).empty()) {
        EXPECT_FALSE(event_kind_english_name(kind).empty()) << k;
      }
    }
  }
}

TEST(GedcomEvents, Attributes) {
  Attribute height;
  height.kind = AttributeKind::Fact;
  height.label = "Height";
  Attribute other;
  other.kind = AttributeKind::Other;
  other.value = "x";
  Attribute title;
  title.kind = AttributeKind::NobilityTitle;
  title.value = "Graf\nvon X";
  title.date = "1850";
  title.place = place(" Ulm ");
  title.cause = "inherited";
  title.note = "n";
  title.citations = {cite("S1")};
  const Tree tree;
  // Writes one attribute through a GedcomWriter and returns the lines produced.
  auto lines = [&](const Attribute& a) {
    return written(tree, [&](GedcomWriter& w) { gedcom_write_attribute(w, a); });
  };
  // A fact with a label but no value still writes the FACT line, ending in a space, and carries
  // its label as TYPE.
  EXPECT_EQ(lines(height), "1 FACT \n2 TYPE Height\n");
  EXPECT_EQ(lines(other), "1 FACT x\n");
  // The value's line break becomes a space and the place's outer blanks are trimmed. The sub-lines
  // follow the same order as for events.
  EXPECT_EQ(lines(title), "1 TITL Graf von X\n2 DATE 1850\n2 PLAC Ulm\n2 CAUS inherited\n2 NOTE n\n2 SOUR S1\n");
}

}  // namespace
}  // namespace zr::exporter
