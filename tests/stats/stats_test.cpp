/*
 * Tests the vault statistics: person and family counts, births and deaths with a readable year,
 * the year range, the mean lifespan and the ranked surnames. Trees are built from P rows through
 * tree_of, with families present only as ids to count. PersonTally holds per-person figures that
 * are counted in shares and merged with add. The last test checks that one thread and many give
 * equal results.
 */
#include "stats/stats.h"

#include <algorithm>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <tbb/global_control.h>
#include <tbb/task_arena.h>

namespace zr::stats {
namespace {

// One person row: raw date strings and surnames as given. research marks a person whom every
// person figure leaves out.
struct P {
  std::string id;
  std::optional<std::string> born;
  std::optional<std::string> died;
  std::optional<std::string> married = std::nullopt;
  std::optional<std::string> birth_surname = std::nullopt;
  bool research = false;
};

// No date gives no event; a date with no readable year still makes one.
std::optional<Event> vital(EventKind kind, const std::optional<std::string>& date) {
  if (!date) return std::nullopt;
  Event e = Event::empty(kind);
  e.date = *date;
  return e;
}

Tree tree_of(std::initializer_list<P> people, std::size_t families = 0) {
  Tree tree;
  for (const P& p : people) {
    Person person;
    person.id = p.id;
    person.birth = vital(EventKind::Birth, p.born);
    person.death = vital(EventKind::Death, p.died);
    person.married_surname = p.married;
    person.birth_surname = p.birth_surname;
    person.research = p.research;
    tree.persons.emplace(p.id, std::move(person));
  }
  for (std::size_t i = 1; i <= families; ++i) {
    std::string id = "@F" + std::to_string(i) + "@";
    Family family;
    family.id = id;
    tree.families.emplace(id, std::move(family));
  }
  return tree;
}

// Ranking is by count descending, ties go by byte order of the text, and only the first eight
// stay.
TEST(StatsRank, OrdersByCountThenBytesAndKeepsEight) {
  struct Case {
    std::unordered_map<std::string, std::uint64_t> counts;
    std::vector<RankedCount> expected;
  };
  const Case cases[] = {
      {{}, {}},
      {{{"b", 2}, {"a", 2}, {"c", 5}}, {{"c", 5}, {"a", 2}, {"b", 2}}},
      // A prefix sorts first; upper case letters are smaller bytes.
      {{{"Weber", 1}, {"Web", 1}, {"weber", 1}}, {{"Web", 1}, {"Weber", 1}, {"weber", 1}}},
      // Non-ASCII bytes compare as unsigned: after every ASCII letter.
      {{{"\xc3\x96hler", 1}, {"Zorn", 1}}, {{"Zorn", 1}, {"\xc3\x96hler", 1}}},
      // Nine names of one person each: the eight smallest texts stay.
      {{{"i", 1}, {"h", 1}, {"g", 1}, {"f", 1}, {"e", 1}, {"d", 1}, {"c", 1}, {"b", 1}, {"a", 1}},
       {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}, {"g", 1}, {"h", 1}}},
      // A high count beyond the first eight by name still ranks first.
      {{{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}, {"g", 1}, {"h", 1}, {"z", 3}},
       {{"z", 3}, {"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}, {"g", 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(rank_top_counts(c.counts), c.expected);
}

// I1 lives 70 years and I2 0 years, while I3 has no lifespan, so the mean is (70 + 0) / 2 = 35.
// with_birth counts I1 to I4, since "about then" yields no year; with_death counts I1, I2, I3 and
// I5. The range runs from I4's 1701 to I5's 1950.
TEST(StatsCompute, CountsYearsLifespansAndRange) {
  const Tree tree = tree_of(
      {
          {"@I1@", "1820-03-01", "1890"},         // 70
          {"@I2@", "12 May 1850", "1850-12-01"},  // same year: lifespan 0
          {"@I3@", "1900", "1890"},               // death before birth: no lifespan
          {"@I4@", "1700/01", std::nullopt},      // dual year: 1701, widens the range
          {"@I5@", "about then", "d. 1950"},      // no birth year, death known
          {"@I6@", std::nullopt, std::nullopt},
      },
      3);
  const VaultStats s = compute_vault_stats(tree);
  EXPECT_EQ(s.person_count, 6u);
  EXPECT_EQ(s.family_count, 3u);
  EXPECT_EQ(s.with_birth, 4u);
  EXPECT_EQ(s.with_death, 4u);
  ASSERT_TRUE(s.mean_lifespan);
  EXPECT_FLOAT_EQ(*s.mean_lifespan, 35.0f);
  EXPECT_EQ(s.year_range, (std::pair<std::int32_t, std::int32_t>{1701, 1950}));
}

TEST(StatsCompute, UncertainPersonsCountNowhereButFamiliesStill) {
  const Tree tree = tree_of(
      {{"@I1@", "1800", "1850", "Weber", std::nullopt, true}, {"@I2@", "1801", "1870", std::nullopt, "Keller", true}},
      2);
  // Both research persons are left out of every person figure, so only the family count differs
  // from a default VaultStats.
  VaultStats expected;
  expected.family_count = 2;
  EXPECT_EQ(compute_vault_stats(tree), expected);
}

TEST(StatsCompute, SurnamePrefersMarriedAndKeepsInnerSpacingAndCase) {
  const Tree tree = tree_of({
      {"@I1@", {}, {}, "Weber", "Keller"},         // married only
      {"@I2@", {}, {}, " Weber\t", std::nullopt},  // trimmed at the ends
      {"@I3@", {}, {}, "  ", "Keller"},            // blank married falls back
      {"@I4@", {}, {}, std::nullopt, "weber"},     // case counts
      {"@I5@", {}, {}, std::nullopt, "van  Dijk"},
      {"@I6@", {}, {}, std::nullopt, "van Dijk"},
      {"@I7@", {}, {}, std::nullopt, std::nullopt},
      {"@I8@", {}, {}, std::nullopt, ""},
  });
  // Weber appears twice (I1 married, I2 trimmed) and Keller once through I3's fallback. The ties
  // then go by bytes: the double space sorts before "D", and lowercase "weber" comes last. I7 and
  // I8 give no surname.
  const std::vector<RankedCount> expected = {
      {"Weber", 2}, {"Keller", 1}, {"van  Dijk", 1}, {"van Dijk", 1}, {"weber", 1}};
  EXPECT_EQ(compute_vault_stats(tree).top_surnames, expected);
}

TEST(StatsCompute, MeanIsTheSinglePrecisionQuotient) {
  const Tree tree =
      tree_of({{"@I1@", "1800", "1870"}, {"@I2@", "1800", "1872"}, {"@I3@", "1800", "1873"}, {"@I4@", "1800", "1874"}});
  const VaultStats s = compute_vault_stats(tree);
  ASSERT_TRUE(s.mean_lifespan);
  // The lifespans 70, 72, 73 and 74 sum to 289, and the mean is the float division, 72.25.
  EXPECT_EQ(*s.mean_lifespan, 289.0f / 4.0f);
}

// Workers tally their shares apart and the shares are added up, in any
// order: a surname that two shares count has the sum of their counts.
TEST(StatsCompute, SharesAddUpInAnyOrder) {
  const Tree tree = tree_of({
      {"@I1@", "1800", "1850", std::nullopt, "Weber"},
      {"@I2@", "1820", std::nullopt, std::nullopt, "Weber"},
      {"@I3@", "1700", "1790", std::nullopt, "Keller"},
      {"@I4@", std::nullopt, "1900", "Weber", std::nullopt},
      {"@I5@", "1600", "1690", std::nullopt, "Weber", true},
  });
  // idle counts no one, so adding it at any position changes nothing.
  PersonTally first, second, idle;
  for (const char* id : {"@I1@", "@I2@"}) first.count(tree.persons.at(id));
  for (const char* id : {"@I3@", "@I4@", "@I5@"}) second.count(tree.persons.at(id));
  const std::vector<const PersonTally*> orders[] = {{&first, &second, &idle}, {&idle, &second, &first}};
  for (const auto& order : orders) {
    PersonTally all;
    for (const PersonTally* share : order) all.add(*share);
    // I5 is a research person and is skipped. That leaves births of I1 to I3, deaths of I1, I3 and
    // I4, lifespans of 50 and 90, years from 1700 to 1900, and Weber three times, once through
    // I4's married name.
    EXPECT_EQ(all.persons, 4u);
    EXPECT_EQ(all.with_birth, 3u);
    EXPECT_EQ(all.with_death, 3u);
    EXPECT_EQ(all.lifespan_sum, 50u + 90u);
    EXPECT_EQ(all.lifespan_count, 2u);
    EXPECT_EQ(all.lowest, 1700);
    EXPECT_EQ(all.highest, 1900);
    EXPECT_EQ(all.surnames, (std::unordered_map<std::string_view, std::uint64_t>{{"Weber", 3}, {"Keller", 1}}));
  }
}

TEST(StatsCompute, OneThreadAndAllGiveTheSameFigures) {
  // With a single worker both runs would be the same run and prove nothing.
  if (tbb::this_task_arena::max_concurrency() == 1) {
    GTEST_SKIP() << "one worker only (one core, or a taskset of one): all threads would be one";
  }
  // Enough persons that every worker gets a share; surnames with ties in
  // the counts, so the ranking depends on the merged figures being whole.
  Tree tree;
  for (int i = 0; i < 20000; ++i) {
    Person p;
    p.id = fmt::format("@I{}@", i);
    // Births fall on two persons in three and deaths on three in four, with every eleventh death
    // unreadable. Every tenth married name is blank, so counts and ties vary.
    if (i % 3 != 0) p.birth = vital(EventKind::Birth, fmt::format("{}", 1500 + (i * 7) % 400));
    if (i % 4 != 0)
      p.death = vital(EventKind::Death, i % 11 == 0 ? "unknown" : fmt::format("{}", 1520 + (i * 13) % 420));
    if (i % 5 == 0) p.married_surname = i % 10 == 0 ? " " : fmt::format("M{}", i % 17);
    if (i % 2 == 0) p.birth_surname = fmt::format("B{}", i % 23);
    // The multiples of 29 from 0 to 19999 are 690 persons (0 up to 29 × 689), the figure
    // subtracted below.
    p.research = i % 29 == 0;
    tree.persons.emplace(p.id, std::move(p));
  }
  auto with_threads = [&](std::size_t threads) {
    // The limit holds only while this control object lives, that is, for this one computation.
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    return compute_vault_stats(tree);
  };
  const VaultStats one = with_threads(1);
  // At least four threads are allowed, even on a machine reporting fewer.
  const VaultStats all = with_threads(std::max(4u, std::thread::hardware_concurrency()));
  EXPECT_EQ(one.person_count, 20000u - 690u);
  // With this many surnames the ranking fills all kTopCountLimit places.
  EXPECT_EQ(one.top_surnames.size(), kTopCountLimit);
  ASSERT_TRUE(one.mean_lifespan);
  EXPECT_EQ(one, all);
}

}  // namespace
}  // namespace zr::stats
