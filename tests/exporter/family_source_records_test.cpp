/*
 * Checks the GEDCOM family, source and repository records. Family records name only partners and
 * children that exist in the tree and are not marked for research. A male partner takes HUSB and a
 * female one WIFE, and a family with no one left is not written at all. Source records refer to
 * repositories through pointers that make_repository_xrefs builds from the tree, one per distinct
 * repository name.
 */
#include "exporter/family_source_records.h"

#include <gtest/gtest.h>

#include "exporter/writer_fixture.h"

namespace zr::exporter {
namespace {

using namespace test;

std::string family_lines(const Tree& tree, const std::string& id) {
  // The family is fetched with at(), so an identity that is not in the tree throws instead of
  // writing nothing.
  return written(tree, [&](GedcomWriter& w) { gedcom_write_family(w, tree.families.at(id)); });
}

TEST(GedcomFamily, WhoIsNamedAndInWhichSlot) {
  Tree tree;
  add_person(tree, "@I1@").sex = Sex::Male;
  add_person(tree, "@I2@").sex = Sex::Female;
  add_person(tree, "@I3@").research = true;
  add_person(tree, "@I4@").sex = Sex::Female;
  add_person(tree, "@I5@").sex = Sex::Male;
  add_person(tree, "@I6@").research = true;

  // I3 and I6 are research persons and I9 is not in the tree, so F1 yields no record at all.
  add_family(tree, "@F1@", "@I3@").children = {"@I6@", "@I9@"};  // only research persons and strangers
  add_family(tree, "@F2@", "@I2@");                              // a lone woman takes the wife slot
  add_family(tree, "@F3@", "@I3@", "@I5@");                      // research partner left out
  // Of the children, only I4 survives: I3 is a research person and I9 is unknown.
  add_family(tree, "@F4@", "@I6@").children = {"@I3@", "@I4@", "@I9@"};
  // I2 is passed first, but I5, the man, is written as HUSB ahead of WIFE.
  Family& civil = add_family(tree, "@F5@", "@I2@", "@I5@");  // the man goes first
  civil.union_kind = UnionKind::Civil;
  add_family(tree, "@F6@", "@I1@").union_kind = UnionKind::Partners;
  // I3 has no sex set and is left out as a research person, so I4 stays in WIFE.
  add_family(tree, "@F7@", "@I3@", "@I4@");  // the woman keeps the wife slot

  EXPECT_EQ(family_lines(tree, "@F1@"), "");
  EXPECT_EQ(family_lines(tree, "@F2@"), "0 @F2@ FAM\n1 WIFE @I2@\n");
  EXPECT_EQ(family_lines(tree, "@F3@"), "0 @F3@ FAM\n1 HUSB @I5@\n");
  EXPECT_EQ(family_lines(tree, "@F4@"), "0 @F4@ FAM\n1 CHIL @I4@\n");
  EXPECT_EQ(family_lines(tree, "@F5@"), "0 @F5@ FAM\n1 _UNION civil\n1 HUSB @I5@\n1 WIFE @I2@\n");
  EXPECT_EQ(family_lines(tree, "@F6@"), "0 @F6@ FAM\n1 _UNION partners\n1 HUSB @I1@\n");
  EXPECT_EQ(family_lines(tree, "@F7@"), "0 @F7@ FAM\n1 WIFE @I4@\n");
}

TEST(GedcomFamily, EventsNoteCitationsAndMedia) {
  Tree tree;
  add_source(tree, "@S1@");
  add_person(tree, "@I1@");
  add_person(tree, "@I2@");
  add_person(tree, "@I3@");
  Family& f = add_family(tree, "@F1@", "@I1@", "@I2@");
  f.children = {"@I3@"};
  f.child_kinds.emplace("@I3@", ChildKind::Adopted);  // written by the child's record
  Event wedding = Event::empty(EventKind::Marriage);
  wedding.date = "1848";
  wedding.place = place("Heidelberg");
  f.events = {wedding, Event::empty(EventKind::Engagement)};
  f.note = "Two\nlines";
  Citation c = cite("S1");
  c.page = "7";
  f.citations = {c};
  // The empty media path still writes an OBJE with an empty FILE line. The child kind and the
  // extra key do not appear in the output.
  f.media = {"wedding.jpg", ""};
  f.extra.emplace("_x", YamlValue::string("not written"));
  EXPECT_EQ(family_lines(tree, "@F1@"),
            "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
            "1 MARR\n2 DATE 1848\n2 PLAC Heidelberg\n"
            "1 ENGA\n"
            "1 NOTE Two\n2 CONT lines\n"
            "1 SOUR @S1@\n2 PAGE 7\n"
            "1 OBJE\n2 FILE wedding.jpg\n1 OBJE\n2 FILE \n");
}

TEST(GedcomSource, Lines) {
  Tree tree;
  Source& full = add_source(tree, "@S1@", "Parish\nbook");
  full.author = "Pastor";
  full.publication = "1850";
  full.abbreviation = "PB\n1";
  full.text = "Copied text";
  full.repository = "Archive";
  full.call_number = "KB 17";
  full.url = "https://example.org/a\nb";
  full.body = "Body";
  full.media = {"scan.png"};
  full.category = "not written";
  Source& bare = add_source(tree, "@S2@", "  ");
  bare.call_number = "no repository, no CALN";
  bare.repository = " ";
  Source& same = add_source(tree, "@S3@", "Other");
  same.repository = "Archive";
  Source& lower = add_source(tree, "@S4@", "Lower");
  lower.repository = "archive";
  Source& long_url = add_source(tree, "@S5@");
  long_url.url = "https://example.org/" + std::string(300, 'u');

  Pointers pointers(tree);
  const RepositoryXrefs repositories = make_repository_xrefs(tree, pointers);
  // Two repository pointers are made, since names are told apart by case. S1 and S3 share
  // "Archive", and the blank repository of S2 gets none.
  ASSERT_EQ(repositories.size(), 2u);
  EXPECT_EQ(repositories.at("Archive"), "@R1@");
  EXPECT_EQ(repositories.at("archive"), "@R2@");

  auto source = [&](const std::string& id) {
    return written(tree, [&](GedcomWriter& w) { gedcom_write_source(w, tree.sources.at(id), repositories); });
  };
  EXPECT_EQ(source("@S1@"),
            "0 @S1@ SOUR\n1 TITL Parish\n2 CONT book\n1 AUTH Pastor\n1 PUBL 1850\n1 ABBR PB 1\n"
            "1 TEXT Copied text\n1 REPO @R1@\n2 CALN KB 17\n"
            "1 NOTE URL: https://example.org/a\n2 CONT b\n1 NOTE Body\n1 OBJE\n2 FILE scan.png\n");
  // S2's blank title is dropped, and its call number needs a repository to hang from, so only the
  // header remains.
  EXPECT_EQ(source("@S2@"), "0 @S2@ SOUR\n");
  EXPECT_EQ(source("@S3@"), "0 @S3@ SOUR\n1 TITL Other\n1 REPO @R1@\n");
  EXPECT_EQ(source("@S4@"), "0 @S4@ SOUR\n1 TITL Lower\n1 REPO @R2@\n");
  // A URL of 320 bytes is one line.
  const std::string url = "URL: " + *long_url.url;
  EXPECT_EQ(source("@S5@"), "0 @S5@ SOUR\n1 NOTE " + url + "\n");

  std::string out;
  // The repository record is appended to a plain string, and the line break in the name becomes a
  // space.
  gedcom_write_repository(out, "@R1@", "Archive\nKarlsruhe");
  EXPECT_EQ(out, "0 @R1@ REPO\n1 NAME Archive Karlsruhe\n");
}

}  // namespace
}  // namespace zr::exporter
