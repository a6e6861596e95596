/*
 * Checks the whole GEDCOM export: the header built from a product identity, the file of an empty
 * tree, the order of level-0 records, parallel output that must match one sequential GedcomWriter
 * pass, a sink that refuses a piece, and the exporter table. Expected texts are compared either as
 * whole strings or, through records, as their level-0 lines.
 */
#include "exporter/gedcom.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include "exporter/exporter_table.h"
#include "exporter/family_source_records.h"
#include "exporter/individual.h"
#include "exporter/writer_fixture.h"

namespace zr::exporter {
namespace {

using namespace test;

std::string header(const ProductIdentity& product) {
  std::string out;
  gedcom_write_header(out, product);
  return zr::testing::utf8_lines_checked(std::move(out));
}

// The level-0 lines of a file.
std::vector<std::string> records(const std::string& file) {
  std::vector<std::string> lines;
  // Each pass cuts out the line from pos up to its newline and moves past it. Only lines whose
  // first character is '0' are kept, so '0 HEAD' stays and '1 SOUR Wendmark' does not.
  for (std::size_t pos = 0; pos < file.size();) {
    const std::size_t end = file.find('\n', pos);
    if (file[pos] == '0') lines.push_back(file.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

TEST(GedcomFile, Header) {
  // SOUR gets the label with its white space removed and NAME gets the label as given. The first
  // field of the identity appears on no line.
  EXPECT_EQ(header({"wendmark-family", "Wendmark Family", "0.11.0"}),
            "0 HEAD\n1 SOUR WendmarkFamily\n2 VERS 0.11.0\n2 NAME Wendmark Family\n"
            "1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n");
  EXPECT_EQ(header({"wendmark", "Wendmark", "0.0.0"}),
            "0 HEAD\n1 SOUR Wendmark\n2 VERS 0.0.0\n2 NAME Wendmark\n"
            "1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n");
  // Every white-space character leaves the SOUR line, none the NAME line.
  EXPECT_EQ(header({"x", " A\tB\u00a0C\u3000 ", "1"}),
            "0 HEAD\n1 SOUR ABC\n2 VERS 1\n2 NAME  A\tB\u00a0C\u3000 \n"
            "1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n");
}

TEST(GedcomFile, EmptyTreeIsHeaderAndTrailer) {
  const std::string file = exported(Tree{});
  EXPECT_EQ(file, header(product_identity()) + "0 TRLR\n");
}

TEST(GedcomFile, RecordOrder) {
  Tree tree;
  for (const char* id : {"@I2@", "@I100@", "@I10@"}) add_person(tree, id);
  // A research person gets no INDI record, so @I5@ is absent from the expected list even though it
  // cites S2.
  add_person(tree, "@I5@").research = true;
  tree.persons.at("@I5@").citations = {cite("S2")};
  for (int n = 12; n >= 1; --n) add_family(tree, fmt::format("@F{}@", n), "@I2@");
  // The texts archive and Archive differ only in case, yet they give two REPO records, while the
  // two sources sharing Archive yield only one.
  add_source(tree, "@S2@").repository = "archive";
  add_source(tree, "@S10@").repository = "Archive";
  add_source(tree, "@S1@").repository = "Archive";

  // Kinds come in the order persons, families, repositories, sources, each in byte order. @I100@
  // precedes @I10@ because at the fifth byte '0' sorts below '@', and @F10@ precedes @F1@ for the
  // same reason.
  const std::vector<std::string> expected = {
      "0 HEAD",       "0 @I100@ INDI", "0 @I10@ INDI", "0 @I2@ INDI", "0 @F10@ FAM", "0 @F11@ FAM",
      "0 @F12@ FAM",  "0 @F1@ FAM",    "0 @F2@ FAM",   "0 @F3@ FAM",  "0 @F4@ FAM",  "0 @F5@ FAM",
      "0 @F6@ FAM",   "0 @F7@ FAM",    "0 @F8@ FAM",   "0 @F9@ FAM",  "0 @R1@ REPO", "0 @R2@ REPO",
      "0 @S10@ SOUR", "0 @S1@ SOUR",   "0 @S2@ SOUR",  "0 TRLR",
  };
  EXPECT_EQ(records(exported(tree)), expected);
}

// The records are written by many workers in runs; the file must be what one
// writer going through them in order writes, on one thread and on all.
TEST(GedcomFile, ManyRecordsReadAsOneWriterWritesThem) {
  Tree tree;
  // Only Town 1 gets coordinates in the context, so only the births placed there carry them.
  for (int n = 1; n <= 20000; ++n) {
    Person& p = add_person(tree, fmt::format("@I{}@", n), fmt::format("Given {}", n));
    p.birth = Event{};
    p.birth->kind = EventKind::Birth;
    p.birth->place = place(fmt::format("Town {}", n % 97));
    if (n % 2 == 0) add_family(tree, fmt::format("@F{}@", n), p.id, fmt::format("@I{}@", n - 1));
  }
  ExportContext context;
  context.coordinates.emplace("Town 1", Coordinates{1.5, -2.25});

  // One GedcomWriter appends into expected: first all persons sorted by identity, then all
  // families. Every identity here is a valid pointer, so identity order is also the exporter's
  // order.
  std::string expected = header(product_identity());
  {
    const Pointers pointers(tree);
    PlaceLines places(context);
    GedcomWriter w{expected, tree, pointers, places};
    std::vector<const Person*> persons;
    for (const auto& [id, p] : tree.persons) persons.push_back(&p);
    std::ranges::sort(persons, {}, [](const Person* p) -> const std::string& { return p->id; });
    for (const Person* p : persons) gedcom_write_individual(w, *p);
    std::vector<const Family*> families;
    for (const auto& [id, f] : tree.families) families.push_back(&f);
    std::ranges::sort(families, {}, [](const Family* f) -> const std::string& { return f->id; });
    for (const Family* f : families) gedcom_write_family(w, *f);
  }
  expected += "0 TRLR\n";

  EXPECT_EQ(exported(tree, context), expected);
  // While one lives, TBB runs on a single thread, and the exported bytes must not change.
  tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
  EXPECT_EQ(exported(tree, context), expected);
}

TEST(GedcomFile, ARefusedPieceStopsTheWriter) {
  Tree tree;
  for (int n = 1; n <= 50000; ++n) add_person(tree, fmt::format("@I{}@", n));
  const std::string whole = export_gedcom(tree, {});
  for (std::size_t accepted : {0u, 1u, 3u}) {
    std::size_t calls = 0;
    std::string put;
    // The sink refuses the call that comes after accepted ones. write_gedcom then returns false
    // without calling the sink again, and the accepted text is a prefix of the whole export, empty
    // when accepted is 0.
    EXPECT_FALSE(write_gedcom(tree, {}, [&](std::string_view text) {
      if (calls++ == accepted) return false;
      put.append(text);
      return true;
    }));
    EXPECT_EQ(calls, accepted + 1) << accepted;
    EXPECT_TRUE(whole.starts_with(put)) << accepted;
  }
}

TEST(GedcomFile, TheTableHoldsGedcomOnly) {
  std::vector<std::string_view> ids;
  for (const ExporterDef& def : exporter_table()) ids.push_back(def.id);
  // With a single row, choose_exporter returns that row for any extension: ged in either case,
  // txt, an empty one, or none at all.
  ASSERT_EQ(ids, std::vector<std::string_view>{"gedcom"});
  const ExporterDef& row = exporter_table()[0];
  EXPECT_EQ(row.id, "gedcom");
  EXPECT_EQ(row.label_key, "action.export_gedcom");
  EXPECT_EQ(row.extension, "ged");
  std::string put;
  EXPECT_TRUE(row.export_fn(Tree{}, {}, [&](std::string_view text) {
    put.append(text);
    return true;
  }));
  EXPECT_EQ(put, exported(Tree{}));
  for (auto extension : {std::optional<std::string_view>("ged"), std::optional<std::string_view>("GeD"),
                         std::optional<std::string_view>("txt"), std::optional<std::string_view>(""),
                         std::optional<std::string_view>()}) {
    EXPECT_EQ(&choose_exporter(extension), &row);
  }
}

}  // namespace
}  // namespace zr::exporter
