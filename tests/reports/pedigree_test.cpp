// The pedigree chart page.
#include "reports/pedigree.h"

#include <gtest/gtest.h>

#include "reports/report_tree.h"

namespace zr::reports {
namespace {

using fixture::add_family;
using fixture::add_person;
using fixture::mm;
using fixture::ops_of;
using fixture::runs_of;

// Converts millimetres to points through mm; every expected point carries false in its third
// field.
PathPoint at(float x, float y) { return {mm(x), mm(y), false}; }

// The expected outline of one box: five points from the corner (x, y) round the 63.25 by 17 mm
// rectangle and back to the start.
StrokedPath outline(float x, float y) {
  return {{at(x, y), at(x + 63.25f, y), at(x + 63.25f, y + 17), at(x, y + 17), at(x, y)}, false};
}

// Each generation sits 71.25 mm further right (a 63.25 mm box plus an 8 mm gap). The spacing of
// box centres halves with each generation: boxes 2 and 3 are centred at 142 and 54, and boxes 4 to
// 7 run from 164 down to 32 in steps of 44. Within a generation, the lower number has the larger
// y.
TEST(Pedigree, BoxGeometry) {
  struct Case {
    std::uint64_t number;
    float x;
    float y;
  } cases[] = {
      {1, 10, 89.5f},     {2, 81.25f, 133.5f},  {3, 81.25f, 45.5f},   {4, 152.5f, 155.5f},
      {7, 152.5f, 23.5f}, {8, 223.75f, 166.5f}, {15, 223.75f, 12.5f},
  };
  for (const Case& c : cases) {
    const PedigreeBox box = pedigree_box(c.number, "@I1@");
    EXPECT_EQ(box.x, c.x) << c.number;
    EXPECT_EQ(box.y, c.y) << c.number;
    EXPECT_EQ(box.width, 63.25f);
    EXPECT_EQ(box.height, 17);
  }
}

TEST(Pedigree, OperationsInOrder) {
  Tree t;
  add_person(t, "@I1@", "Otto Weber", Sex::Male, 1875, 1944);
  add_person(t, "@I2@", "Karl Weber", Sex::Male);
  add_family(t, 1, "@I2@", std::nullopt, {"@I1@"});
  const ReportFonts fonts = load_report_fonts();
  const Page page = build_pedigree_page(t, "@I1@", fonts);
  EXPECT_EQ(page.width, 841.88983f);
  EXPECT_EQ(page.height, 595.27563f);
  // The lighter-grey connectors come first, then the box outlines, then a single text object. The
  // connector leaves box 1 at its right edge 73.25 and centre height 98 (89.5 + 8.5), turns at
  // 77.25 in the middle of the gap, and enters box 2 at its centre 142. Names stand 2 mm inside
  // and 5 mm below the box top (106.5 − 5 = 101.5). Karl has no years, so no life line follows his
  // name.
  const std::vector<PageOp> expected = {
      StrokeColour{0.55f, 0.55f, 0.55f},
      LineWidth{0.8f},
      StrokedPath{{at(73.25f, 98), at(77.25f, 98), at(77.25f, 142), at(81.25f, 142)}, false},
      StrokeColour{0.35f, 0.35f, 0.35f},
      outline(10, 89.5f),
      outline(81.25f, 133.5f),
      BeginText{},
      TextPosition{mm(10), mm(196), std::nullopt},
      FontAndSize{Face::Bold, 14},
      TextRun{"Pedigree \xE2\x80\x94 Otto Weber  (b. 1875 \xE2\x80\x93 d. 1944)"},
      TextPosition{mm(12), mm(101.5f), std::nullopt},
      FontAndSize{Face::Bold, 8.5f},
      TextRun{"1. Otto Weber"},
      TextPosition{mm(12), mm(96), std::nullopt},
      FontAndSize{Face::Regular, 7.5f},
      TextRun{"b. 1875 \xC2\xB7 d. 1944"},
      TextPosition{mm(83.25f), mm(145.5f), std::nullopt},
      FontAndSize{Face::Bold, 8.5f},
      TextRun{"2. Karl Weber"},
      EndText{},
  };
  EXPECT_EQ(page.ops, expected);
}

TEST(Pedigree, ConnectorsFollowTheParentBoxesThatExist) {
  // I1's mother only; her parents both; a collapse puts I4 under 5 and 7.
  Tree t;
  add_person(t, "@I1@", "Child");
  add_person(t, "@I3@", "Mother", Sex::Female);
  add_person(t, "@I4@", "Grandfather", Sex::Male);
  add_person(t, "@I5@", "Grandmother", Sex::Female);
  add_family(t, 1, "@I3@", std::nullopt, {"@I1@"});
  add_family(t, 2, "@I4@", "@I5@", {"@I3@"});
  const ReportFonts fonts = load_report_fonts();
  const Page page = build_pedigree_page(t, "@I1@", fonts);
  const auto paths = ops_of<StrokedPath>(page.ops);
  // The absent father, box 2, gets neither a box nor a connector. Connectors precede outlines, so
  // paths 0 to 2 are the connectors.
  ASSERT_EQ(paths.size(), 3u + 4u);                   // connectors 1→3, 3→6, 3→7; four outlines
  EXPECT_EQ(paths[0].points.back(), at(81.25f, 54));  // into box 3
  EXPECT_EQ(paths[1].points.back(), at(152.5f, 76));  // into box 6
  EXPECT_EQ(paths[2].points.back(), at(152.5f, 32));  // into box 7
  EXPECT_EQ(runs_of(page.ops), (std::vector<std::string>{"Pedigree \xE2\x80\x94 Child", "1. Child", "3. Mother",
                                                         "6. Grandfather", "7. Grandmother"}));
}

TEST(Pedigree, NameThatWouldLeaveThePageIsCut) {
  Tree t;
  add_person(t, "@I1@", "A", Sex::Male);
  std::string id = "@I1@";
  // i runs 2, 4, 8, and each new person fathers the previous one, so i is also that person's box
  // number. Only box 8, in the last column, gets the long name.
  for (int i = 2; i <= 8; i *= 2) {
    const std::string parent = "@I" + std::to_string(i) + "@";
    add_person(t, parent, i == 8 ? std::string(120, 'W') : "P", Sex::Male);
    add_family(t, i, parent, std::nullopt, {id});
    id = parent;
  }
  const ReportFonts fonts = load_report_fonts();
  const std::vector<std::string> runs = runs_of(build_pedigree_page(t, "@I1@", fonts).ops);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_TRUE(runs.back().starts_with("8. WWW")) << runs.back();
  EXPECT_TRUE(runs.back().ends_with("\xE2\x80\xA6")) << runs.back();
  // The cut run starts 2 mm inside box 8 (223.75 + 2) and must end within the page width.
  EXPECT_LE(mm(225.75f) + fonts.metrics.text_width(Face::Bold, 8.5f, runs.back()), 841.88983f);
}

}  // namespace
}  // namespace zr::reports
