// Running-text pages: line heights, the page-break rule and the operations
// of one page.
#include "reports/text_pages.h"

#include <gtest/gtest.h>

#include "reports/report_tree.h"

namespace zr::reports {
namespace {

using fixture::mm;
using fixture::ops_of;
using fixture::runs_of;

// An expected line, 10 pt regular with no indent unless given.
ReportLine line(std::string text, float size = 10, float indent = 0, bool bold = false) {
  return {.text = std::move(text), .size = size, .indent = indent, .bold = bold};
}

// count lines reading "1" to count, all of one size.
std::vector<ReportLine> numbered(int count, float size = 10) {
  std::vector<ReportLine> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(line(std::to_string(i), size));
  return lines;
}

TEST(TextPages, LineHeightsInSinglePrecision) {
  // lower_baseline moves down by the size times 0.3528 mm per point times 1.6: 10 pt gives 5.6448
  // mm and 12 pt gives 6.77376 mm.
  EXPECT_FLOAT_EQ(lower_baseline(0, 10), -5.6448f);
  EXPECT_FLOAT_EQ(lower_baseline(0, 12), -6.77376f);
  // Exact equality holds because the expected value repeats the same single-precision steps.
  EXPECT_EQ(lower_baseline(280, 10), 280 + (10 * -0.3528f) * 1.6f);
}

// Pages start at 280 mm. The 47th ten-point line lands at 280 − 46 × 5.6448 ≈ 20.339 mm; a 48th
// would fall near 14.69 mm, so it opens the next page.
TEST(TextPages, PageBreaks) {
  struct Case {
    int lines;
    float size;
    std::vector<std::size_t> per_page;
  } cases[] = {
      {0, 10, {0}},                          // an empty list is one empty page
      {1, 10, {1}},         {47, 10, {47}},  // 47 ten-point lines fit; the list ends at the break without an empty page
      {48, 10, {47, 1}},                     // the 48th starts a new page
      {94, 10, {47, 47}},   {95, 10, {47, 47, 1}}, {40, 12, {39, 1}},  // 12-point lines: 39 to a page
      {98, 9.5f, {49, 49}},                                            // 9.5-point lines: 49 to a page
  };
  for (const Case& c : cases) {
    const auto pages = paginate_report_lines(numbered(c.lines, c.size));
    std::vector<std::size_t> sizes;
    for (const auto& page : pages) sizes.push_back(page.size());
    EXPECT_EQ(sizes, c.per_page) << c.lines << " lines of " << c.size << " pt";
  }
}

TEST(TextPages, BlankLinesTakeSpaceAndMoveOnLikeAnyOther) {
  // 46 lines, then two blanks: the first blank closes page 1, the second opens page 2.
  std::vector<ReportLine> lines = numbered(46);
  lines.push_back(line(""));
  lines.push_back(line(""));
  lines.push_back(line("next"));
  const auto pages = paginate_report_lines(lines);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 47u);
  EXPECT_EQ(pages[0].back().text, "");
  // Page 2 starts with the second blank, which keeps its slot.
  EXPECT_EQ(pages[1], (std::vector<ReportLine>{line(""), line("next")}));
  // Copies keep their anchors.
  lines[0].anchor = "@I1@";
  EXPECT_EQ(paginate_report_lines(lines)[0][0].anchor, "@I1@");
}

TEST(TextPages, OperationsOfOnePage) {
  const ReportFonts fonts = load_report_fonts();
  const std::vector<ReportLine> lines = {line("Title", 16, 0, true), line("", 10), line("1. Entry", 10, 4)};
  // The blank line writes nothing but still moves the baseline, so the entry's height needs two
  // steps: 16 pt, then 10 pt.
  const float second = lower_baseline(lower_baseline(280, 16), 10);
  const std::vector<PageOp> expected = {
      BeginText{},
      TextPosition{20 * kMmToPt, 280 * kMmToPt, std::nullopt},
      FontAndSize{Face::Bold, 16},
      TextRun{"Title"},
      TextPosition{24 * kMmToPt, second * kMmToPt, std::nullopt},
      FontAndSize{Face::Regular, 10},
      TextRun{"1. Entry"},
      EndText{},
  };
  // The left margin is 20 mm plus the indent, and each printed line sets its position, face and
  // size again.
  EXPECT_EQ(build_text_page_ops(lines, fonts, std::nullopt), expected);
  // An indent of 8 mm starts 28 mm from the left edge.
  const auto at = ops_of<TextPosition>(build_text_page_ops(std::vector{line("x", 10, 8)}, fonts, std::nullopt));
  ASSERT_EQ(at.size(), 1u);
  // 28 mm × kMmToPt is about 79.37 pt.
  EXPECT_FLOAT_EQ(at[0].x, 79.37009f);
}

TEST(TextPages, FortySeventhLineStandsAt20Point339Millimetres) {
  const ReportFonts fonts = load_report_fonts();
  const auto at = ops_of<TextPosition>(build_text_page_ops(numbered(47), fonts, std::nullopt));
  ASSERT_EQ(at.size(), 47u);
  // The same trace as the page-break rule, measured on the emitted positions.
  EXPECT_NEAR(at.back().y / kMmToPt, 20.339f, 0.001f);
}

TEST(TextPages, FooterAfterTheLinesInTheSameTextObject) {
  const ReportFonts fonts = load_report_fonts();
  // The footer sits at fixed coordinates, 101 mm across and 10 mm up, in 9 pt regular. It comes
  // after the last line and before EndText.
  const auto ops = build_text_page_ops(std::vector{line("last", 12, 0, true)}, fonts, "\xE2\x80\x94 3 \xE2\x80\x94");
  ASSERT_EQ(ops.size(), 8u);
  EXPECT_EQ(ops[4], PageOp(TextPosition{286.29926f, 28.34646f, std::nullopt}));
  EXPECT_EQ(ops[5], PageOp(FontAndSize{Face::Regular, 9}));
  EXPECT_EQ(ops[6], PageOp(TextRun{"\xE2\x80\x94 3 \xE2\x80\x94"}));
  EXPECT_EQ(ops[7], PageOp(EndText{}));
}

TEST(TextPages, EmptyPageHoldsOnlyTheTextObject) {
  const ReportFonts fonts = load_report_fonts();
  // Even with no lines, the text object is opened and closed; a blank line adds no run.
  EXPECT_EQ(build_text_page_ops({}, fonts, std::nullopt), (std::vector<PageOp>{BeginText{}, EndText{}}));
  EXPECT_TRUE(runs_of(build_text_page_ops(std::vector{line("", 10)}, fonts, std::nullopt)).empty());
}

}  // namespace
}  // namespace zr::reports
