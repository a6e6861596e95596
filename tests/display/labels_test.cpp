/*
 * Checks the display labels built from events: each kind's English label, an Other event's own
 * label, and life-year lines made of a date's year and a place.
 */
#include <gtest/gtest.h>

#include "display/labels.h"

using namespace zr;
using namespace zr::display;

namespace {

// Builds an event of the given kind; a place is added as a name with no id.
Event event(EventKind kind, std::optional<std::string> date = {}, std::optional<std::string> place = {}) {
  Event e = Event::empty(kind);
  e.date = std::move(date);
  if (place) e.place = PlaceRef{*place, std::nullopt};
  return e;
}

}  // namespace

// The event's own label counts only for Other, trimmed; a blank or missing label falls back to
// "Other".
TEST(LabelsEventKind, TranslatedUnlessOtherWithLabel) {
  Event birth = event(EventKind::Birth);
  birth.label = "Christening";
  EXPECT_EQ(event_kind_label(birth), "Birth");
  Event other = event(EventKind::Other);
  other.label = "  Christening ";
  EXPECT_EQ(event_kind_label(other), "Christening");
  other.label = " \t";
  EXPECT_EQ(event_kind_label(other), "Other");
  other.label.reset();
  EXPECT_EQ(event_kind_label(other), "Other");
  EXPECT_EQ(event_kind_label(event(EventKind::BasMitzvah)), "Bat mitzvah");
  EXPECT_EQ(event_kind_label(event(EventKind::MarriageBann)), "Marriage banns");
  EXPECT_EQ(event_kind_label(event(EventKind::FirstCommunion)), "First communion");
}

TEST(LabelsEventKind, EveryKindByItsNumber) {
  const char* const labels[] = {
      "Birth",
      "Death",
      "Burial",
      "Cremation",
      "Marriage",
      "Divorce",
      "Baptism",
      "Emigration",
      "Immigration",
      "Naturalization",
      "Graduation",
      "Retirement",
      "Census",
      "Adoption",
      "Engagement",
      "Marriage banns",
      "Marriage contract",
      "Marriage license",
      "Marriage settlement",
      "Separation",
      "Annulment",
      "Residence",
      "Will",
      "Probate",
      "Confirmation",
      "First communion",
      "Blessing",
      "Bar mitzvah",
      "Bat mitzvah",
      "Ordination",
      "Other",
  };
  // Ties the table's length to the number of kinds, so adding a kind without a label fails to
  // compile.
  static_assert(std::size(labels) == kEventKindCount);
  for (int k = 0; k < kEventKindCount; ++k) {
    Event e = event(static_cast<EventKind>(k));
    e.label = "Own label";  // ignored for every kind but other
    // The last kind is Other, the only one whose own label is shown.
    EXPECT_EQ(event_kind_label(e), k == kEventKindCount - 1 ? "Own label" : labels[k]) << k;
    e.label.reset();
    EXPECT_EQ(event_kind_label(e), labels[k]) << k;
  }
}

// Each line is a prefix, then the year read from the date, then the place. A date with no year and
// no place gives no line at all, so "unknown" alone yields an empty list.
TEST(LabelsLifeYears, Lines) {
  struct Case {
    std::optional<Event> birth;
    std::optional<Event> death;
    std::vector<std::string> lines;
  } cases[] = {
      {event(EventKind::Birth, "about 1850", "Krakow"), event(EventKind::Death, "1920"), {"b. 1850 Krakow", "d. 1920"}},
      {event(EventKind::Birth, "1849/50"), std::nullopt, {"b. 1850"}},
      {event(EventKind::Birth, "unknown"), std::nullopt, {}},
      {event(EventKind::Birth, "unknown", "Krakow"), std::nullopt, {"b. Krakow"}},
      {std::nullopt, event(EventKind::Death, "1920"), {"d. 1920"}},
      {std::nullopt, event(EventKind::Death), {}},
      {std::nullopt, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    Person p;
    p.birth = c.birth;
    p.death = c.death;
    EXPECT_EQ(life_years_lines(p), c.lines);
  }
}

TEST(LabelsLifeYears, YearPlaceText) {
  EXPECT_EQ(event_year_place_text(std::nullopt), std::nullopt);
  // Year 0 is printed as "0", not as "0000".
  EXPECT_EQ(event_year_place_text(event(EventKind::Birth, "0000")), "0");
  // With no date the place text comes back untrimmed.
  EXPECT_EQ(event_year_place_text(event(EventKind::Birth, std::nullopt, " Krak\xC3\xB3w ")), " Krak\xC3\xB3w ");
}
