/*
 * Tests the checks made on each family: unknown members, the gap between spouses' births, marriage
 * against birth and death, children born after a parent died, and parent ages, all under
 * ValidationThresholds. Each Case fills a TreeBuilder through a callback, runs check_families
 * alone and compares the lines in the order they are raised, so the expected lists also fix the
 * order of the checks. Limits left out of a Case take their defaults.
 */
#include "quality/family_checks.h"

#include <functional>

#include <gtest/gtest.h>

#include "quality/audit_trees.h"

namespace zr::quality {
namespace {

using testing::event;
using testing::TreeBuilder;
// One-letter names keep the sex arguments in the case tables short.
constexpr Sex M = Sex::Male;
constexpr Sex F = Sex::Female;
constexpr Sex U = Sex::Unknown;

// One table row: a label shown on failure, a builder for the tree, the lines expected, and the
// limits to check against.
struct Case {
  const char* what;
  std::function<void(TreeBuilder&)> build;
  std::vector<std::string> expected;  // in the order raised
  ValidationThresholds limits = {};
};

// Every optional limit is absent and check_event_dates is off; the last test shows which issues
// are still raised under these.
const ValidationThresholds nothing_but_switches{.max_lifespan = std::nullopt,
                                                .min_parent_age = std::nullopt,
                                                .max_parent_age = std::nullopt,
                                                .max_spouse_gap = std::nullopt,
                                                .posthumous_grace = std::nullopt,
                                                .check_event_dates = false};

// Unlike sorted_lines, the issues are not sorted, so the order in which they are raised is what
// gets compared.
std::vector<std::string> run(const Case& c) {
  TreeBuilder b;
  c.build(b);
  std::vector<Issue> issues;
  check_families(b.tree, c.limits, issues);
  return testing::lines(issues);
}

TEST(QualityFamilies, MembersAndSpouses) {
  const Case cases[] = {
      {"a second partner who names nobody",
       [](TreeBuilder& b) {
         // @I3@ is born before @I1@, the marriage comes before @I1@'s birth, and @I2@ and @I9@ are
         // no persons; @I9@ is listed twice and reported twice.
         b.person("@I1@", "1900");
         b.person("@I3@", "1890");
         b.family("@F1@", "@I1@", "@I2@", {"@I3@", "@I9@", "@I9@"}).events = {event(EventKind::Marriage, "1880")};
       },
       {"!dangling_member [@I2@] Family references unknown person @I2@",
        "!dangling_member [@I9@] Family references unknown person @I9@",
        "!dangling_member [@I9@] Family references unknown person @I9@",
        "!marriage_before_birth [@I1@] N1: marriage year 1880 is before their birth year 1900",
        "!child_before_parent [@I3@, @I1@] N3 (born 1890) is recorded as a child of N1 (born 1900)"}},
      {"partners a hundred years apart",
       [](TreeBuilder& b) {
         // 2000 minus 1900 gives 100 years, reported under the default limit, while 99 years apart
         // passes; the gap is measured in either order.
         b.person("@I1@", "2000");
         b.person("@I2@", "1900");
         b.family("@F1@", "@I1@", "@I2@");
       },
       {"spouse_age_gap [@I1@, @I2@] N1 and N2 were born 100 years apart — implausible for spouses"}},
      {"the other way round",
       [](TreeBuilder& b) {
         b.person("@I1@", "1900");
         b.person("@I2@", "2000");
         b.family("@F1@", "@I1@", "@I2@");
       },
       {"spouse_age_gap [@I1@, @I2@] N1 and N2 were born 100 years apart — implausible for spouses"}},
      {"ninety-nine years apart",
       [](TreeBuilder& b) {
         b.person("@I1@", "1900");
         b.person("@I2@", "1999");
         b.family("@F1@", "@I1@", "@I2@");
       },
       {}},
      {"a gap of one year under a limit of one",
       [](TreeBuilder& b) {
         // With max_spouse_gap at 1, a gap of exactly 1 is reported, so a gap equal to the limit
         // counts.
         b.person("@I1@", "1900");
         b.person("@I2@", "1901");
         b.family("@F1@", "@I1@", "@I2@");
       },
       {"spouse_age_gap [@I1@, @I2@] N1 and N2 were born 1 year apart — implausible for spouses"},
       ValidationThresholds{.max_spouse_gap = 1}},
      {"no gap limit",
       [](TreeBuilder& b) {
         // 1999 minus 1500 gives 499 years, which passes only because no limit is set.
         b.person("@I1@", "1500");
         b.person("@I2@", "1999");
         b.family("@F1@", "@I1@", "@I2@");
       },
       {},
       ValidationThresholds{.max_spouse_gap = std::nullopt}},
      {"one person in both slots is two partners",
       [](TreeBuilder& b) {
         // One identity in both slots is compared with itself: a gap of 0, reported under a limit
         // of 0.
         b.person("@I1@", "1900");
         b.family("@F1@", "@I1@", "@I1@");
       },
       {"spouse_age_gap [@I1@, @I1@] N1 and N1 were born 0 years apart — implausible for spouses"},
       ValidationThresholds{.max_spouse_gap = 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c), c.expected) << c.what;
}

TEST(QualityFamilies, Marriage) {
  // The events are captured by value, so each case's builder owns its own list.
  auto couple = [](std::vector<Event> events) {
    return [events](TreeBuilder& b) {
      // @I1@ is born 1860 and @I2@ died 1849, so a marriage in 1850 falls before one birth and
      // after the other death.
      b.person("@I1@", "1860", "1850");
      b.person("@I2@", "1820", "1849");
      b.family("@F1@", "@I1@", "@I2@").events = events;
    };
  };
  // Only the first marriage event is checked, and an engagement is ignored; with that first
  // marriage undated nothing is reported, even though a later one in 1850 would be.
  const Case cases[] = {
      {"marriage before one birth and after one death",
       couple({event(EventKind::Marriage, "1850")}),
       {"!marriage_before_birth [@I1@] N1: marriage year 1850 is before their birth year 1860",
        "marriage_after_death [@I2@] N2: marriage year 1850 is after their death year 1849"}},
      {"only the first marriage event counts",
       couple({event(EventKind::Engagement, "1700"), Event::empty(EventKind::Marriage),
               event(EventKind::Marriage, "1850")}),
       {}},
      {"a marriage date without a year", couple({event(EventKind::Marriage, "summer")}), {}},
      {"marriage in the birth and death years",
       [](TreeBuilder& b) {
         // A marriage in the very year of birth or of death raises nothing; only a year strictly
         // before or after counts.
         b.person("@I1@", "1850");
         b.person("@I2@", "1800", "1850");
         b.family("@F1@", "@I1@", "@I2@").events = {event(EventKind::Marriage, "1850")};
       },
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c), c.expected) << c.what;
}

TEST(QualityFamilies, ChildrenAndTheSecondSlot) {
  // Husband died 1900, wife died 1910; the child is born in `child_born`.
  auto couple = [](Sex first, Sex second, std::string child_born, bool swap_deaths = false) {
    return [=](TreeBuilder& b) {
      // swap_deaths gives the 1900 death to the second slot, so some cases can show that slot
      // taking no grace.
      b.person("@I1@", "1870", swap_deaths ? "1910" : "1900", first);
      b.person("@I2@", "1870", swap_deaths ? "1900" : "1910", second);
      b.person("@I3@", child_born);
      b.family("@F1@", "@I1@", "@I2@", {"@I3@"});
    };
  };
  // Under the default grace the partner taken as father may die up to one year before the birth
  // (died 1900, child 1901 passes and 1902 fails), and the other partner not at all. The male
  // partner is the father; with both of one sex or both unknown it is the first slot, and with a
  // female first and an unknown second it is the second.
  const Case cases[] = {
      {"husband's death year + 1", couple(M, F, "1901"), {}},
      {"husband's death year + 2",
       couple(M, F, "1902"),
       {"child_after_parent_death [@I3@, @I1@] N3 (born 1902) was born after the death of N1 (1900)"}},
      {"wife's death year",
       couple(M, F, "1910"),
       {"child_after_parent_death [@I3@, @I1@] N3 (born 1910) was born after the death of N1 (1900)"}},
      {"wife's death year + 1",
       couple(M, F, "1911"),
       {"child_after_parent_death [@I3@, @I1@] N3 (born 1911) was born after the death of N1 (1900)",
        "child_after_parent_death [@I3@, @I2@] N3 (born 1911) was born after the death of N2 (1910)"}},
      {"a wife recorded first takes no grace",
       couple(F, M, "1901"),
       {"child_after_parent_death [@I3@, @I1@] N3 (born 1901) was born after the death of N1 (1900)"}},
      {"two of one sex: the second slot takes no grace",
       couple(F, F, "1901", true),
       {"child_after_parent_death [@I3@, @I2@] N3 (born 1901) was born after the death of N2 (1900)"}},
      {"unknown sexes: the second slot takes no grace",
       couple(U, U, "1901", true),
       {"child_after_parent_death [@I3@, @I2@] N3 (born 1901) was born after the death of N2 (1900)"}},
      {"a female first and an unknown second are swapped",
       couple(F, U, "1901"),
       {"child_after_parent_death [@I3@, @I1@] N3 (born 1901) was born after the death of N1 (1900)"}},
      {"no grace limit", couple(M, F, "1950"), {}, ValidationThresholds{.posthumous_grace = std::nullopt}},
      {"a lone mother",
       [](TreeBuilder& b) {
         // A lone female partner gets no grace, while a lone male in the next case does.
         b.person("@I1@", "1870", "1900", F);
         b.person("@I3@", "1901");
         b.family("@F1@", "@I1@", std::nullopt, {"@I3@"});
       },
       {"child_after_parent_death [@I3@, @I1@] N3 (born 1901) was born after the death of N1 (1900)"}},
      {"a lone father",
       [](TreeBuilder& b) {
         b.person("@I1@", "1870", "1900", M);
         b.person("@I3@", "1901");
         b.family("@F1@", "@I1@", std::nullopt, {"@I3@"});
       },
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c), c.expected) << c.what;
}

TEST(QualityFamilies, ParentAges) {
  auto parent_aged = [](std::string parent_born, std::string child_born) {
    return [=](TreeBuilder& b) {
      b.person("@I1@", parent_born);
      b.person("@I3@", child_born);
      b.family("@F1@", "@I1@", std::nullopt, {"@I3@"});
      b.tree.families["@F1@"].child_kinds["@I3@"] = ChildKind::Adopted;  // tested like a birth child
    };
  };
  // Age is the child's birth year minus the parent's: under the defaults 12 is too young and 13
  // passes, 99 passes and 100 is too old. A child born before the parent gives child_before_parent
  // instead of an age issue, and a child with no readable year gives nothing.
  const Case cases[] = {
      {"born in the child's birth year",
       parent_aged("1900", "1900"),
       {"parent_too_young [@I1@, @I3@] N1 was only 0 at the birth of N3"}},
      {"aged 12", parent_aged("1900", "1912"), {"parent_too_young [@I1@, @I3@] N1 was only 12 at the birth of N3"}},
      {"aged 13", parent_aged("1900", "1913"), {}},
      {"aged 99", parent_aged("1800", "1899"), {}},
      {"aged 100",
       parent_aged("1800", "1900"),
       {"parent_too_old [@I1@, @I3@] N1 was already 100 at the birth of N3 — an implausibly large gap"}},
      {"aged 1 under a limit of 2",
       parent_aged("1800", "1801"),
       {"parent_too_young [@I1@, @I3@] N1 was only 1 at the birth of N3"},
       ValidationThresholds{.min_parent_age = 2}},
      {"the child born first",
       parent_aged("1900", "1890"),
       {"!child_before_parent [@I3@, @I1@] N3 (born 1890) is recorded as a child of N1 (born 1900)"}},
      {"no age limits", parent_aged("1800", "1801"), {}, nothing_but_switches},
      {"a child without a birth year", parent_aged("1900", "unknown"), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c), c.expected) << c.what;
}

TEST(QualityFamilies, OneFamilyInOrder) {
  const Case c{
      "every step of one family",
      [](TreeBuilder& b) {
        b.person("@I1@", "1800", "1830", M);
        b.person("@I2@", "1900", "1990", F);
        b.person("@I3@", "1835");
        b.person("@I4@", "1890");
        // The expected lines fix the order: unknown members first, then the spouse gap, then
        // marriage for each partner in slot order, then for each child in list order the
        // posthumous and age checks against each partner in slot order. @I4@ is born 90 years
        // after @I1@ and is reported under a limit of 90, while @I5@ is no person and raises only
        // the dangling issue.
        b.family("@F1@", "@I1@", "@I2@", {"@I3@", "@I4@", "@I5@"}).events = {event(EventKind::Marriage, "1850")};
      },
      {"!dangling_member [@I5@] Family references unknown person @I5@",
       "spouse_age_gap [@I1@, @I2@] N1 and N2 were born 100 years apart — implausible for spouses",
       "marriage_after_death [@I1@] N1: marriage year 1850 is after their death year 1830",
       "!marriage_before_birth [@I2@] N2: marriage year 1850 is before their birth year 1900",
       "child_after_parent_death [@I3@, @I1@] N3 (born 1835) was born after the death of N1 (1830)",
       "!child_before_parent [@I3@, @I2@] N3 (born 1835) is recorded as a child of N2 (born 1900)",
       "child_after_parent_death [@I4@, @I1@] N4 (born 1890) was born after the death of N1 (1830)",
       "parent_too_old [@I1@, @I4@] N1 was already 90 at the birth of N4 — an implausibly large gap",
       "!child_before_parent [@I4@, @I2@] N4 (born 1890) is recorded as a child of N2 (born 1900)"},
      ValidationThresholds{.max_parent_age = 90}};
  EXPECT_EQ(run(c), c.expected);
}

TEST(QualityFamilies, WithEveryLimitAbsentOnlyTheHardErrorsRemain) {
  const Case c{"limits off",
               [](TreeBuilder& b) {
                 b.person("@I1@", "1800", "1830", M);
                 b.person("@I2@", "1990", "1991", F);
                 b.person("@I3@", "1900");
                 // With the limits absent, the spouse gap of 190 years, @I3@ born 70 years after
                 // @I1@'s death and the parent age of 100 all raise nothing. The dangling member,
                 // the marriage against birth and death, and the child born before a parent are
                 // still reported.
                 b.family("@F1@", "@I1@", "@I2@", {"@I3@", "@I4@"}).events = {event(EventKind::Marriage, "1850")};
               },
               {"!dangling_member [@I4@] Family references unknown person @I4@",
                "marriage_after_death [@I1@] N1: marriage year 1850 is after their death year 1830",
                "!marriage_before_birth [@I2@] N2: marriage year 1850 is before their birth year 1990",
                "!child_before_parent [@I3@, @I2@] N3 (born 1900) is recorded as a child of N2 (born 1990)"},
               nothing_but_switches};
  EXPECT_EQ(run(c), c.expected);
}

}  // namespace
}  // namespace zr::quality
