/*
 * Tests the source checks: ordering source identities by their number, grouping sources by title,
 * and reporting citation titles that more than one source carries.
 */
#include "quality/source_refs.h"

#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "quality/audit_trees.h"

namespace zr::quality {
namespace {

using testing::event;
using testing::TreeBuilder;

// The number given to an identity with no usable number, or one that overflows.
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// A citation either refers to a source by identity or names it in free text.
Citation cites(std::string text, bool reference = false) {
  Citation c;
  c.source = reference ? CitationSource::reference(std::move(text)) : CitationSource::free_text(std::move(text));
  return c;
}

void add_source(Tree& tree, const std::string& id, const std::string& title) {
  Source s;
  s.id = id;
  s.title = title;
  tree.sources[id] = s;
}

// Ids in the message are shown without @ signs, in identity order.
std::string ambiguous(const std::string& subjects, const std::string& title, int n, const std::string& ids) {
  const std::string noun = n == 1 ? " citation names" : " citations name";
  return "ambiguous_source_reference [" + subjects + "] “" + title + "”: " + std::to_string(n) + noun +
         " this title, and sources " + ids + " carry it — say which one is meant";
}

// The key is the number after "S", with or without @ signs and with leading zeros allowed, paired
// with the id. A missing number, lowercase "s", trailing non-digits or overflow all give kMax, so
// these sort after numbered ids and their bytes decide. kMax itself is also a valid number and
// ties with them.
TEST(QualitySourceRefs, IdentityOrderKey) {
  struct Case {
    std::string_view id;
    std::uint64_t number;
  };
  const Case cases[] = {
      {"@S12@", 12},
      {"S3", 3},
      {"@S007@", 7},
      {"@S@", kMax},
      {"@S_Parish book@", kMax},
      {"@s1@", kMax},
      {"@S1x@", kMax},
      {"@S18446744073709551615@", kMax},
      {"@S18446744073709551614@", kMax - 1},
      {"@S18446744073709551616@", kMax},  // saturates
      {"@S99999999999999999999999@", kMax},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(source_id_sort_key(c.id), (std::pair{c.number, c.id})) << c.id;
  }
  // The number decides before the bytes: 2 before 10.
  EXPECT_TRUE(source_id_less("@S2@", "@S10@"));
  EXPECT_TRUE(source_id_less("@S10@", "@S_A@"));
  EXPECT_TRUE(source_id_less("@S99999999999999999999@", "@S_A@"));  // bytes decide among the unnumbered
  // The order is strict: an id is not less than itself.
  EXPECT_FALSE(source_id_less("@S_A@", "@S_A@"));
}

// Titles are trimmed but case and inner spaces still count, giving three groups; a blank title
// joins no group.
TEST(QualitySourceRefs, GroupsByTrimmedTitle) {
  Tree tree;
  add_source(tree, "@S12@", "Church book");
  add_source(tree, "@S3@", " Church book ");
  add_source(tree, "@S_x@", "Church book");
  add_source(tree, "@S4@", "church book");
  add_source(tree, "@S5@", "Church  book");
  add_source(tree, "@S6@", "  ");
  const SourceTitleGroups groups = group_sources_by_title(tree.sources);
  ASSERT_EQ(groups.size(), 3u);
  std::vector<std::string> ids;
  // Each group holds pointers to ids, in identity order.
  for (const std::string* id : groups.at("Church book")) ids.push_back(*id);
  EXPECT_EQ(ids, (std::vector<std::string>{"@S3@", "@S12@", "@S_x@"}));
  EXPECT_EQ(groups.at("church book").size(), 1u);
}

// The text before "|" or "#" inside brackets counts as the title. Citations on the person, the
// birth, an attribute, a family and a family event make 5. The reference "S3" and the unique
// "Census" do not count. The subjects include the family's unknown member @I9@.
TEST(QualitySourceRefs, CountsCitationsOfAnAmbiguousTitle) {
  TreeBuilder b;
  add_source(b.tree, "@S12@", "Church book");
  add_source(b.tree, "@S3@", "Church book");
  add_source(b.tree, "@S_Parish@", "Church book");
  add_source(b.tree, "@S7@", "Census");
  Person& p = b.person("@I2@", "1900");
  p.citations = {cites("[[Church book|the book]]"), cites("S3", true), cites("Census")};
  p.birth->citations = {cites("[[Church book#p. 4]]")};
  Person& q = b.person("@I1@");
  Attribute a;
  a.citations = {cites("Church book")};
  q.attributes = {a};
  b.family("@F1@", "@I1@", "@I9@").citations = {cites("Church book")};
  b.family("@F2@", "", std::nullopt).events = {[] {
    Event e = event(EventKind::Marriage, "1900");
    e.citations = {cites("Church book")};
    return e;
  }()};
  std::vector<Issue> issues;
  check_source_refs(b.tree, issues);
  EXPECT_EQ(testing::lines(issues),
            std::vector<std::string>{ambiguous("@I1@, @I2@, @I9@", "Church book", 5, "S3, S12, S_Parish")});
}

// Each case puts the one citation in a different place; all must be read.
TEST(QualitySourceRefs, PlacesWhereCitationsAreRead) {
  // Each case holds one citation of the ambiguous title in one place.
  struct Case {
    const char* what;
    std::function<void(Person&, Citation)> put;
  };
  const Case cases[] = {
      {"own", [](Person& p, Citation c) { p.citations = {c}; }},
      {"death",
       [](Person& p, Citation c) {
         p.death = event(EventKind::Death, "1950");
         p.death->citations = {c};
       }},
      {"second event",
       [](Person& p, Citation c) {
         p.events = {event(EventKind::Census, "1"), event(EventKind::Will, "2")};
         p.events[1].citations = {c};
       }},
      {"unresolved marriage",
       [](Person& p, Citation c) {
         MarriageRecord m;
         m.citations = {c};
         p.unresolved_links.edit().marriages = {m};
       }},
      {"event of an unresolved marriage",
       [](Person& p, Citation c) {
         MarriageRecord m;
         m.events = {event(EventKind::Marriage, "1900")};
         m.events[0].citations = {c};
         p.unresolved_links.edit().marriages = {m};
       }},
  };
  // A fresh tree per case, with two sources sharing the title "Book".
  for (const Case& c : cases) {
    TreeBuilder b;
    add_source(b.tree, "@S1@", "Book");
    add_source(b.tree, "@S2@", "Book");
    c.put(b.person("@I1@"), cites("[[Book]]"));
    std::vector<Issue> issues;
    check_source_refs(b.tree, issues);
    EXPECT_EQ(testing::lines(issues), std::vector<std::string>{ambiguous("@I1@", "Book", 1, "S1, S2")}) << c.what;
  }
}

// A unique title, an unknown title, empty brackets and a reference citation all raise nothing.
TEST(QualitySourceRefs, TitlesNoOrOneSourceCarries) {
  TreeBuilder b;
  add_source(b.tree, "@S1@", "Book");
  add_source(b.tree, "@S2@", "Ledger");
  b.person("@I1@").citations = {cites("Book"), cites("Nothing"), cites("[[]]"), cites("[[S1]]", true)};
  std::vector<Issue> issues;
  check_source_refs(b.tree, issues);
  EXPECT_TRUE(issues.empty());
}

// Free text is matched whole, "#" and "|" included. "[[A|B]]" is cut to "A" and counts nothing, so
// each title counts 1. A family without members gives empty subjects.
TEST(QualitySourceRefs, OnlyFamilyCitationsGiveNoSubjects) {
  TreeBuilder b;
  add_source(b.tree, "@S1@", "Book #2");
  add_source(b.tree, "@S2@", "Book #2");
  add_source(b.tree, "@S3@", "A|B");
  add_source(b.tree, "@S4@", "A|B");
  b.family("@F1@", "", std::nullopt).citations = {cites("Book #2"), cites("[[A|B]]"), cites("A|B")};
  EXPECT_EQ(testing::sorted_lines([&](auto& out) { check_source_refs(b.tree, out); }),
            (std::vector<std::string>{ambiguous("", "A|B", 1, "S3, S4"), ambiguous("", "Book #2", 1, "S1, S2")}));
}

}  // namespace
}  // namespace zr::quality
