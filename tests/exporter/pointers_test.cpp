#include "exporter/pointers.h"

#include <algorithm>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "exporter/gedcom.h"
#include "exporter/writer_fixture.h"

namespace zr::exporter {
namespace {

using namespace test;

TEST(GedcomPointers, Validity) {
  EXPECT_TRUE(is_valid_pointer("@I1@"));
  EXPECT_TRUE(is_valid_pointer("@S_Parish_book@"));
  EXPECT_TRUE(is_valid_pointer("@" + std::string(20, 'x') + "@"));
  for (const std::string& bad : {"@" + std::string(21, 'x') + "@", std::string("@@"), std::string("@"), std::string(""),
                                 std::string("I1"), std::string("@I1"), std::string("@S_Parish book@"),
                                 std::string("@I-1@"), std::string("@\u00c4@"), std::string("@I@1@")}) {
    EXPECT_FALSE(is_valid_pointer(bad)) << bad;
  }
}

TEST(GedcomPointers, UnfitIdentitiesGetPointersNoKeptOneUses) {
  Tree tree;
  add_person(tree, "@I1@");
  add_person(tree, "@I3@");
  add_person(tree, "Anna Maria");
  add_person(tree, "@Zz top@");
  add_person(tree, "");
  add_person(tree, "@not written@").research = true;
  add_source(tree, "@S1@");
  add_source(tree, "@S_Parish Register@");
  add_source(tree, "@I2@");  // a kept pointer of another kind is avoided too
  const Pointers pointers(tree);
  // In byte order of the identities: "", "@Zz top@", "Anna Maria".
  EXPECT_EQ(pointers.person(""), "@I4@");
  EXPECT_EQ(pointers.person("@Zz top@"), "@I5@");
  EXPECT_EQ(pointers.person("Anna Maria"), "@I6@");
  EXPECT_EQ(pointers.person("@I1@"), "@I1@");
  EXPECT_EQ(pointers.of(Pointers::Kind::Source, "@S_Parish Register@"), "@S2@");
  EXPECT_EQ(pointers.person("@not written@"), "@not written@");
  ASSERT_NE(pointers.source("S_Parish Register"), nullptr);
  EXPECT_EQ(*pointers.source("S_Parish Register"), "@S2@");
  EXPECT_EQ(*pointers.source("S1"), "@S1@");
  EXPECT_EQ(pointers.source("S9"), nullptr);
}

// Two records never share a pointer: a person or source holding a family's
// identity, or a source holding a person's, gets a made one; repositories
// pass over numbers a record holds.
TEST(GedcomPointers, ValidIdentitiesOfTwoKindsNeverShareAPointer) {
  Tree tree;
  add_person(tree, "@F1@");
  add_person(tree, "@I1@");
  add_family(tree, "@F1@", "@I1@", "@F1@");
  add_source(tree, "@I1@");
  add_source(tree, "@R1@");
  Pointers pointers(tree);
  EXPECT_EQ(pointers.family("@F1@"), "@F1@");  // the family keeps it
  EXPECT_EQ(pointers.person("@F1@"), "@I2@");
  EXPECT_EQ(pointers.person("@I1@"), "@I1@");  // the person keeps it
  EXPECT_EQ(pointers.of(Pointers::Kind::Source, "@I1@"), "@S1@");
  EXPECT_EQ(pointers.of(Pointers::Kind::Source, "@R1@"), "@R1@");
  std::size_t number = 0;
  EXPECT_EQ(pointers.make('R', number), "@R2@");
  EXPECT_EQ(pointers.make('I', number), "@I3@");
  // Every record line of the file names a pointer of its own.
  std::istringstream lines(exported(tree));
  std::set<std::string> records;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("0 @")) continue;
    const std::string pointer = line.substr(2, line.find(' ', 2) - 2);
    EXPECT_TRUE(records.insert(pointer).second) << pointer;
  }
  EXPECT_EQ(records, (std::set<std::string>{"@F1@", "@I1@", "@I2@", "@R1@", "@S1@"}));
}

// One tree whose identities are no valid pointers, linked every way.
Tree unfit_tree(bool reversed) {
  Tree tree;
  std::vector<std::string> ids = {"Anna Maria", "@I1@", "@Karl Friedrich der Jüngere@", "@I2@"};
  if (reversed) std::ranges::reverse(ids);
  for (const std::string& id : ids) add_person(tree, id, id);
  tree.persons.at("Anna Maria").sex = Sex::Female;
  tree.persons.at("Anna Maria").own_families = {"@F1@"};
  tree.persons.at("@I1@").own_families = {"@F1@"};
  tree.persons.at("@I1@").sex = Sex::Male;
  tree.persons.at("@Karl Friedrich der Jüngere@").parent_families = {"@F1@"};
  tree.persons.at("@I2@").relations = {Relation{"godparent", "@Karl Friedrich der Jüngere@", std::nullopt, {}}};
  tree.persons.at("@I2@").citations = {cite("S_Parish Register"), cite("S1"), cite("S404")};
  add_family(tree, "@F1@", "@I1@", "Anna Maria").children = {"@Karl Friedrich der Jüngere@"};
  add_source(tree, "@S_Parish Register@", "Parish register");
  add_source(tree, "@S1@", "Letters");
  return tree;
}

TEST(GedcomPointers, OneMapForRecordsAndPointers) {
  const std::string file = exported(unfit_tree(false));
  const std::string body = file.substr(file.find("0 @I1@ INDI"));
  EXPECT_EQ(body,
            "0 @I1@ INDI\n1 NAME @I1@ //\n2 GIVN @I1@\n1 SEX M\n1 FAMS @F1@\n"
            "0 @I2@ INDI\n1 NAME @I2@ //\n2 GIVN @I2@\n"
            "1 SOUR @S2@\n1 SOUR @S1@\n1 SOUR S404\n"
            "1 ASSO @I3@\n2 RELA godparent\n"
            "0 @I3@ INDI\n1 NAME @Karl Friedrich der Jüngere@ //\n2 GIVN @Karl Friedrich der Jüngere@\n"
            "1 FAMC @F1@\n"
            "0 @I4@ INDI\n1 NAME Anna Maria //\n2 GIVN Anna Maria\n1 SEX F\n1 FAMS @F1@\n"
            "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I4@\n1 CHIL @I3@\n"
            "0 @S1@ SOUR\n1 TITL Letters\n"
            "0 @S2@ SOUR\n1 TITL Parish register\n"
            "0 TRLR\n");
  // The same vault, built in another order, gives the same file.
  EXPECT_EQ(exported(unfit_tree(true)), file);
}

}  // namespace
}  // namespace zr::exporter
