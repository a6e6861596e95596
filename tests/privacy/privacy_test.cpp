/*
 * Tests how the privacy code decides who is living in a given year and how it hides them. It
 * checks the stub one living person becomes and the tree view that swaps living persons for stubs
 * and drops what points at them. Small builders make dated events and persons. family_tree gives
 * two dead partners and a living child, linked through two families, and the last two tests share
 * it.
 */
#include <gtest/gtest.h>

#include "privacy/anonymize.h"
#include "privacy/living.h"

namespace zr::privacy {
namespace {

// Only the date is set, so nothing else on the event can sway the checks.
Event dated(EventKind kind, std::optional<std::string> date) {
  Event e = Event::empty(kind);
  e.date = std::move(date);
  return e;
}

// died adds a death event with no date at all, which the cases below still count as dead.
Person person(std::string id, std::optional<std::string> born, bool died = false) {
  Person p;
  p.id = std::move(id);
  if (born) p.birth = dated(EventKind::Birth, born);
  if (died) p.death = Event::empty(EventKind::Death);
  return p;
}

TEST(Privacy, WhoIsLiving) {
  Person no_birth = person("@A@", std::nullopt);
  // Unlike no_birth, this person has a birth event with a place but no date, and is still not
  // counted as living.
  Person undated = person("@B@", std::nullopt);
  undated.birth = Event::empty(EventKind::Birth);
  undated.birth->place = PlaceRef{"Krakow", std::nullopt};
  Person buried = person("@C@", "1996");
  // Burial and death go into the general event list, not into the death field, and the case below
  // still expects this person to be living.
  buried.events.push_back(dated(EventKind::Burial, "2025"));
  buried.events.push_back(dated(EventKind::Death, "2025"));
  struct Case {
    Person p;
    std::int32_t year;
    bool living;
  } cases[] = {
      {person("@1@", "12 May 1926"), 2025, true},   // 99 years
      {person("@1@", "12 May 1926"), 2026, false},  // 100 years
      {person("@2@", "2031"), 2026, true},          // a birth after the current year
      {person("@3@", "1990", true), 2026, false},   // an empty death event counts
      {no_birth, 2026, false},
      {undated, 2026, false},
      {person("@4@", "spring, long ago"), 2026, false},
      {person("@5@", "abt 199"), 2026, false},
      {buried, 2026, true},  // only the death event makes a person dead
  };
  // A birth with no readable year, or no birth at all, counts as not living, while a birth year
  // after the current year still counts as living.
  for (const auto& c : cases) EXPECT_EQ(is_living(c.p, c.year), c.living) << c.p.id << " in " << c.year;
}

TEST(Privacy, StubKeepsOnlyPlaceInTheFamilies) {
  Person p = person("@I1@", "2000");
  p.sex = Sex::Female;
  p.research = true;
  p.no_descendants = true;
  p.given_name = "Anna";
  p.birth_surname = "Nowak";
  // The stub keeps the family lists in the given order, "@F2@" before "@F1@", not sorted.
  p.parent_families = {"@F2@", "@F1@"};
  p.own_families = {"@F3@"};
  p.events.push_back(dated(EventKind::Residence, "2020"));
  p.relations.push_back(Relation{"friend", "@I2@", std::nullopt, {}});
  p.body = "private";
  p.extra.emplace("custom", YamlValue::string("x"));
  Person expected;
  expected.id = "@I1@";
  expected.display_name = "Living";
  expected.given_name = "Living";
  expected.parent_families = {"@F2@", "@F1@"};
  expected.own_families = {"@F3@"};
  expected.research = true;
  expected.sex = Sex::Female;
  EXPECT_EQ(make_living_stub(p), expected);
}

// @I1@ and @I2@ are dead partners of @F1@ with the living child @I3@, and @I1@ and @I3@ are
// partners in @F2@. The relation naming "I3" lacks the @ marks, so it matches no identity.
Tree family_tree() {
  Tree t;
  Person dead = person("@I1@", "1900", true);
  dead.relations = {Relation{"godparent", "@I3@", std::nullopt, {}}, Relation{"friend", "@I2@", std::nullopt, {}},
                    Relation{"friend", "I3", std::nullopt, {}}};
  t.persons.emplace("@I1@", dead);
  t.persons.emplace("@I2@", person("@I2@", "1901", true));
  Person living = person("@I3@", "1990");
  living.own_families = {"@F2@"};
  living.parent_families = {"@F1@"};
  t.persons.emplace("@I3@", living);
  Family parents;
  parents.id = "@F1@";
  parents.partner_a = "@I1@";
  parents.partner_b = "@I2@";
  parents.children = {"@I3@"};
  parents.child_kinds.emplace("@I3@", ChildKind::Adopted);
  parents.events.push_back(dated(EventKind::Marriage, "1920"));
  parents.note = "kept";
  t.families.emplace("@F1@", parents);
  Family own;
  own.id = "@F2@";
  own.partner_a = "@I1@";
  own.partner_b = "@I3@";
  own.events.push_back(dated(EventKind::Marriage, "2015"));
  own.citations.push_back(Citation{});
  own.media = {"photo.jpg"};
  own.note = "private";
  own.extra.emplace("x", YamlValue::string("y"));
  own.union_kind = UnionKind::Civil;
  t.families.emplace("@F2@", own);
  // Only @I1@ and @I3@ get bookkeeping entries, so the view test can see the living one's entries
  // removed and the dead one's kept.
  for (const char* id : {"@I1@", "@I3@"}) {
    t.person_mtimes.emplace(id, 1);
    t.person_note_names.emplace(id, id);
    t.relocated_notes.emplace(id, "x.md");
    t.duplicate_identities.emplace(id, std::vector<std::string>{"a.md", "b.md"});
  }
  return t;
}

TEST(Privacy, ViewIsTheSameTreeWhenNothingIsHidden) {
  auto tree = std::make_shared<const Tree>(family_tree());
  const Tree* raw = tree.get();
  // With hiding off, the very same shared tree comes back, which the pointer comparison shows: no
  // copy is made.
  EXPECT_EQ(anonymize_living_persons(tree, false, 2026).get(), raw);
  // By 2200 the person born 1990 is no longer counted as living, so nothing is hidden and again
  // the input is returned.
  EXPECT_EQ(anonymize_living_persons(tree, true, 2200).get(), raw);  // nobody living by then
  auto empty = std::make_shared<const Tree>();
  EXPECT_EQ(anonymize_living_persons(empty, true, 2026).get(), empty.get());
}

TEST(Privacy, CopyHidesLivingPersons) {
  const Tree original = family_tree();
  auto tree = std::make_shared<const Tree>(original);
  auto view = anonymize_living_persons(tree, true, 2026);
  ASSERT_NE(view.get(), tree.get());
  EXPECT_EQ(*tree, original);  // the loaded tree is never changed

  EXPECT_EQ(view->persons.at("@I3@"), make_living_stub(original.persons.at("@I3@")));
  // Relations to the living person go; one that names no identity exactly stays.
  const auto& relations = view->persons.at("@I1@").relations;
  // Of the three relations on @I1@, only the godparent one naming "@I3@" is dropped, and the other
  // two keep their order.
  ASSERT_EQ(relations.size(), 2u);
  EXPECT_EQ(relations[0].person, "@I2@");
  EXPECT_EQ(relations[1].person, "I3");
  EXPECT_FALSE(view->person_note_names.contains("@I3@"));
  EXPECT_FALSE(view->person_mtimes.contains("@I3@"));
  EXPECT_FALSE(view->relocated_notes.contains("@I3@"));
  EXPECT_FALSE(view->duplicate_identities.contains("@I3@"));
  EXPECT_TRUE(view->person_mtimes.contains("@I1@"));
  EXPECT_TRUE(view->duplicate_identities.contains("@I1@"));

  // Two dead partners keep their family; only the living child's kind goes.
  const Family& parents = view->families.at("@F1@");
  // The living child stays listed in the family; only its entry in child_kinds goes.
  EXPECT_EQ(parents.children, std::vector<std::string>{"@I3@"});
  EXPECT_TRUE(parents.child_kinds.empty());
  EXPECT_EQ(parents.note, "kept");
  EXPECT_EQ(parents.events.size(), 1u);
  // A living partner strips the family to its structure.
  Family stripped;
  stripped.id = "@F2@";
  stripped.partner_a = "@I1@";
  stripped.partner_b = "@I3@";
  stripped.union_kind = UnionKind::Civil;
  // Only the identity, the partner slots and the union kind remain; events, citations, media, note
  // and extra fields are cleared.
  EXPECT_EQ(view->families.at("@F2@"), stripped);
}

}  // namespace
}  // namespace zr::privacy
