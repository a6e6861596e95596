/*
 * Checks how a person's shown name is built in the standard and birth-surname styles, how an id is
 * turned into a name through the tree, and how the two partners of a couple are ordered by sex.
 */
#include <gtest/gtest.h>

#include "display/names.h"

using namespace zr;
using namespace zr::display;

namespace {

// By default Anna has married surname Nowak and birth surname Kowalska.
Person anna(std::optional<std::string> display, std::optional<std::string> given = "Anna",
            std::optional<std::string> married = "Nowak", std::optional<std::string> birth = "Kowalska") {
  Person p;
  p.display_name = std::move(display);
  p.given_name = std::move(given);
  p.married_surname = std::move(married);
  p.birth_surname = std::move(birth);
  return p;
}

Person of_sex(Sex s) {
  Person p;
  p.sex = s;
  return p;
}

}  // namespace

// A non-blank display name wins, trimmed. Otherwise the name is the given name plus the married
// surname, or the birth surname when the married one is missing or blank, and blanks are dropped.
TEST(NamesDisplayName, StandardStyle) {
  EXPECT_EQ(person_display_name(anna(" Anna Nowak "), false), "Anna Nowak");
  EXPECT_EQ(person_display_name(anna(" X ", std::nullopt, std::nullopt, std::nullopt), false), "X");
  EXPECT_EQ(person_display_name(anna(std::nullopt, "Anna", std::nullopt), false), "Anna Kowalska");
  EXPECT_EQ(person_display_name(anna(std::nullopt, " Anna ", " "), false), "Anna Kowalska");
  EXPECT_EQ(person_display_name(anna(std::nullopt, std::nullopt), false), "Nowak");
  EXPECT_EQ(person_display_name(anna(" ", " Anna ", std::nullopt, std::nullopt), false), "Anna");
  EXPECT_EQ(person_display_name(anna(std::nullopt, "", " ", std::nullopt), false), "");
}

// The married surname at the end of the display name is swapped for the birth surname, even when
// it only ends a word ("Nowakowska" minus "owska" keeps "Nowak"). With no matching surname, the
// first word is kept and the birth surname is added after it. A blank birth surname leaves the
// standard name.
TEST(NamesDisplayName, BirthSurnameStyle) {
  struct Case {
    Person p;
    const char* out;
  } cases[] = {
      {anna("Anna Nowak"), "Anna Kowalska"},
      {anna("Anna Nowak", std::nullopt), "Anna Kowalska"},
      {anna("Nowak", std::nullopt), "Kowalska"},
      {anna("Anna Nowakowska", std::nullopt, "owska"), "Anna Nowak Kowalska"},
      {anna("Anna Maria Nowak", std::nullopt, std::nullopt), "Anna Kowalska"},
      {anna("Anna\xC2\xA0Maria", std::nullopt, std::nullopt), "Anna Kowalska"},
      {anna("Kowalska", std::nullopt, std::nullopt), "Kowalska Kowalska"},
      {anna("Anna NOWAK", " ", "Nowak"), "Anna Kowalska"},  // case matters: first word
      {anna(std::nullopt, std::nullopt), "Kowalska"},
      {anna(" Anna Nowak ", "  ", std::nullopt, " "), "Anna Nowak"},  // blank birth surname
  };
  for (const auto& c : cases) EXPECT_EQ(person_display_name(c.p, true), c.out) << c.out;
}

// An id missing from the tree, or a person with no name, gives the id with its leading and
// trailing @ signs stripped; inner ones stay. Keys include their @ signs, so "I12" is not found.
TEST(NamesDisplayNameForId, LookupAndFallback) {
  Tree tree;
  tree.persons["@I12@"] = anna(std::nullopt);
  tree.persons["@I13@"] = anna(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(display_name_for_id(tree, "@I12@"), "Anna Nowak");
  EXPECT_EQ(display_name_for_id(tree, "I12"), "I12");
  EXPECT_EQ(display_name_for_id(tree, "@I13@"), "I13");
  EXPECT_EQ(display_name_for_id(tree, "@@I9@@"), "I9");
  EXPECT_EQ(display_name_for_id(tree, "@I9"), "I9");
  EXPECT_EQ(display_name_for_id(tree, "@I@9@"), "I@9");
  EXPECT_EQ(display_name_for_id(tree, "@@@"), "");
  EXPECT_EQ(display_name_for_id(Tree{}, ""), "");

  // The name-style flag is process-wide: it must be off at the start and is turned off again at
  // the end, so later tests see the standard style.
  ASSERT_FALSE(name_style_flag());
  set_name_style_flag(true);
  EXPECT_EQ(display_name_for_id(tree, "@I12@"), "Anna Kowalska");
  set_name_style_flag(false);
}

// Males go first, females last and unknown sexes between them; the pair is swapped only when the
// first partner ranks later. F with U swaps, U with F does not.
TEST(NamesOrderCouple, BothGiven) {
  const Sex M = Sex::Male, F = Sex::Female, U = Sex::Unknown;
  struct Case {
    Sex a, b;
    bool swapped;
  } cases[] = {
      {M, M, false}, {M, F, false}, {M, U, false}, {F, M, true},  {F, F, false},
      {F, U, true},  {U, M, true},  {U, F, false}, {U, U, false},
  };
  for (const auto& c : cases) {
    Tree tree;
    tree.persons["@A@"] = of_sex(c.a);
    tree.persons["@B@"] = of_sex(c.b);
    CoupleOrder got = order_couple(tree, "@A@", "@B@");
    CoupleOrder want = c.swapped ? CoupleOrder{"@B@", "@A@"} : CoupleOrder{"@A@", "@B@"};
    EXPECT_EQ(got, want) << int(c.a) << int(c.b);
  }
}

TEST(NamesOrderCouple, MissingPartners) {
  Tree tree;
  tree.persons["@F@"] = of_sex(Sex::Female);
  tree.persons["@M@"] = of_sex(Sex::Male);
  tree.persons["@U@"] = of_sex(Sex::Unknown);
  using C = CoupleOrder;
  // An id missing from the tree ranks as unknown, so a female partner moves after it.
  EXPECT_EQ(order_couple(tree, "@F@", "@X@"), (C{"@X@", "@F@"}));  // absent one counts as unknown
  EXPECT_EQ(order_couple(tree, "@F@", "@F@"), (C{"@F@", "@F@"}));
  // When one partner is absent, a female moves to the second slot and a male to the first, while
  // an unknown partner keeps its slot.
  EXPECT_EQ(order_couple(tree, "@F@", std::nullopt), (C{std::nullopt, "@F@"}));
  EXPECT_EQ(order_couple(tree, "@U@", std::nullopt), (C{"@U@", std::nullopt}));
  EXPECT_EQ(order_couple(tree, "@X@", std::nullopt), (C{"@X@", std::nullopt}));
  EXPECT_EQ(order_couple(tree, std::nullopt, "@M@"), (C{"@M@", std::nullopt}));
  EXPECT_EQ(order_couple(tree, std::nullopt, "@U@"), (C{std::nullopt, "@U@"}));
  EXPECT_EQ(order_couple(tree, std::nullopt, "@F@"), (C{std::nullopt, "@F@"}));
  EXPECT_EQ(order_couple(tree, std::nullopt, std::nullopt), C{});
  // In an empty tree both partners count as unknown, so nothing moves.
  EXPECT_EQ(order_couple(Tree{}, "@F@", "@M@"), (C{"@F@", "@M@"}));
}
