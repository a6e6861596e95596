/*
 * Tests `check_person_dates` on one person per case: events against birth and death years, death
 * against birth, and lifespan against a threshold. The expected lines are compared in raised
 * order.
 */
#include "quality/person_dates.h"

#include <gtest/gtest.h>

#include "quality/audit_trees.h"

namespace zr::quality {
namespace {

using testing::event;
using testing::TreeBuilder;

// One scenario; `limits` left default-constructed takes the default thresholds.
struct Case {
  const char* what;
  std::optional<std::string> born;
  std::optional<std::string> died;
  std::vector<Event> events;
  // By the cases below, the default allows a lifespan of up to 120 years and checks event dates.
  ValidationThresholds limits;
  std::vector<std::string> expected;  // in the order raised
};

// Overrides only the lifespan limit; nullopt turns the lifespan check off.
ValidationThresholds with_lifespan(std::optional<std::int32_t> max) {
  ValidationThresholds t;
  t.max_lifespan = max;
  return t;
}

// Turns off the event-date checks only; the death-before-birth and lifespan checks still run.
ValidationThresholds events_off() {
  ValidationThresholds t;
  t.check_event_dates = false;
  return t;
}

// Only years are compared, and strictly: an event in the birth or death year passes, and "3 May
// 1900" counts as 1900. Burial, cremation and probate may follow death; a will, a residence or a
// listed Death entry may not.
TEST(QualityPersonDates, RaisesAtTheBoundaries) {
  // Events with no readable year are skipped. A birth without a year skips the birth-side checks
  // but not the after-death one. With a limit of 0, dying in the birth year passes, while
  // 1800–1801 raises, with "1 year" in the singular. A death before birth raises no lifespan issue
  // even with a negative limit. The dual-dated "1700/01" is read as 1701. One event can raise both
  // event issues, and these come before death_before_birth.
  const Case cases[] = {
      {"event in the birth year", "1900", std::nullopt, {event(EventKind::Baptism, "1900")}, {}, {}},
      {"event before the birth",
       "3 May 1900",
       std::nullopt,
       {event(EventKind::Baptism, "1899")},
       {},
       {"!event_before_birth [@I1@] N1: Baptism in 1899 predates their birth (1900)"}},
      {"burial after the death", std::nullopt, "1950", {event(EventKind::Burial, "1951")}, {}, {}},
      {"cremation and probate after the death",
       std::nullopt,
       "1950",
       {event(EventKind::Cremation, "1951"), event(EventKind::Probate, "1960")},
       {},
       {}},
      {"will and residence after the death",
       std::nullopt,
       "1950",
       {event(EventKind::Will, "1951"), event(EventKind::Residence, "1950"), event(EventKind::Residence, "1952")},
       {},
       {"event_after_death [@I1@] N1: Will in 1951 postdates their death (1950)",
        "event_after_death [@I1@] N1: Residence in 1952 postdates their death (1950)"}},
      {"a death entry in the events list is no exemption",
       std::nullopt,
       "1950",
       {event(EventKind::Death, "1951")},
       {},
       {"event_after_death [@I1@] N1: Death in 1951 postdates their death (1950)"}},
      {"events without a year pass",
       "1900",
       "1950",
       {Event::empty(EventKind::Census), event(EventKind::Census, "spring"), event(EventKind::Census, "1900")},
       {},
       {}},
      {"event checks off",
       "1900",
       "1950",
       {event(EventKind::Baptism, "1800"), event(EventKind::Will, "1990")},
       events_off(),
       {}},
      {"event checks off keep the life checks",
       "1900",
       "1899",
       {event(EventKind::Baptism, "1800")},
       events_off(),
       {"!death_before_birth [@I1@] N1: death year 1899 is before birth year 1900"}},
      {"died in the birth year", "1900", "1900", {}, with_lifespan(0), {}},
      {"death before birth tests no lifespan",
       "1900",
       "1899",
       {},
       with_lifespan(-5),
       {"!death_before_birth [@I1@] N1: death year 1899 is before birth year 1900"}},
      {"lifespan at the limit", "1800", "1920", {}, {}, {}},
      {"lifespan above the limit",
       "1800",
       "1921",
       {},
       {},
       {"lifespan_too_long [@I1@] N1: lifespan of 121 years (1800–1921) is improbably long"}},
      {"a lifespan of one year",
       "1800",
       "1801",
       {},
       with_lifespan(0),
       {"lifespan_too_long [@I1@] N1: lifespan of 1 year (1800–1801) is improbably long"}},
      {"no lifespan limit", "1500", "1990", {}, with_lifespan(std::nullopt), {}},
      {"a birth date without a year",
       "in May",
       "1950",
       {event(EventKind::Baptism, "1700"), event(EventKind::Will, "1960")},
       with_lifespan(0),
       {"event_after_death [@I1@] N1: Will in 1960 postdates their death (1950)"}},
      {"one event before the birth and after the death",
       "1900",
       "1890",
       {event(EventKind::Census, "1895")},
       {},
       {"!event_before_birth [@I1@] N1: Census in 1895 predates their birth (1900)",
        "event_after_death [@I1@] N1: Census in 1895 postdates their death (1890)",
        "!death_before_birth [@I1@] N1: death year 1890 is before birth year 1900"}},
      {"dual-dated years",
       "1700/01",
       "1750",
       {event(EventKind::Baptism, "1700")},
       {},
       {"!event_before_birth [@I1@] N1: Baptism in 1700 predates their birth (1701)"}},
  };
  for (const Case& c : cases) {
    TreeBuilder b;
    Person& p = b.person("@I1@", c.born, c.died);
    p.events = c.events;
    p.research = true;  // examined like everyone else
    std::vector<Issue> issues;
    check_person_dates(b.tree, c.limits, issues);
    // The comparison is by raised order, so reordering the checks inside `check_person_dates`
    // breaks these cases.
    EXPECT_EQ(testing::lines(issues), c.expected) << c.what;
  }
}

// An Other event is named by its label instead of a kind name.
TEST(QualityPersonDates, OtherKindShowsItsOwnLabel) {
  TreeBuilder b;
  Event custom = event(EventKind::Other, "1850");
  custom.label = "Apprenticeship";
  b.person("@I1@", "1860").events = {custom};
  std::vector<Issue> issues;
  check_person_dates(b.tree, {}, issues);
  EXPECT_EQ(
      testing::lines(issues),
      std::vector<std::string>{"!event_before_birth [@I1@] N1: Apprenticeship in 1850 predates their birth (1860)"});
}

// Only the two persons with death before birth raise issues; the lines are sorted because this
// test does not fix the order across persons.
TEST(QualityPersonDates, EveryPersonIsExamined) {
  TreeBuilder b;
  b.person("@I1@", "1900", "1899");
  b.person("@I2@", "1900", "1899");
  b.person("@I3@", "1900", "1950");
  EXPECT_EQ(testing::sorted_lines([&](auto& out) { check_person_dates(b.tree, {}, out); }),
            (std::vector<std::string>{"!death_before_birth [@I1@] N1: death year 1899 is before birth year 1900",
                                      "!death_before_birth [@I2@] N2: death year 1899 is before birth year 1900"}));
}

}  // namespace
}  // namespace zr::quality
