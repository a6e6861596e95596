// Text that stays on the page: wrapped running text, cut chart labels.
#include "reports/line_wrap.h"

#include <cmath>

#include <gtest/gtest.h>

#include "reports/text_pages.h"

namespace zr::reports {
namespace {

// A function-local static: built on the first call, then reused by every check.
const FontMetrics& metrics() {
  static const FontMetrics m;
  return m;
}

// The words are joined by single blanks with none at either end, which the later joins rely on.
std::string words(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::string("Kirchenbuch");
  return s;
}

TEST(FontMetrics, WidthsAddUpAndScaleWithSize) {
  const FontMetrics& m = metrics();
  EXPECT_EQ(m.text_width(Face::Regular, 10, ""), 0);
  // Widths scale linearly with size and add up character by character, with no adjustment between
  // W and e.
  EXPECT_FLOAT_EQ(m.text_width(Face::Regular, 20, "Weber"), 2 * m.text_width(Face::Regular, 10, "Weber"));
  EXPECT_FLOAT_EQ(m.text_width(Face::Regular, 10, "We"),
                  m.char_width(Face::Regular, 10, U'W') + m.char_width(Face::Regular, 10, U'e'));
  EXPECT_GT(m.text_width(Face::Bold, 10, "Weber"), m.text_width(Face::Regular, 10, "Weber"));
  // Noto Sans sets a blank at 0.26 em.
  EXPECT_FLOAT_EQ(m.char_width(Face::Regular, 10, U' '), 2.6f);
}

TEST(FontMetrics, CharactersTheFacesLackAreMeasuredInTheFaceThatSetsThem) {
  const FontMetrics& m = metrics();
  // An ideograph of the installed face is one em wide, in either weight.
  EXPECT_FLOAT_EQ(m.char_width(Face::Regular, 10, U'\u5c0f'), 10);
  EXPECT_FLOAT_EQ(m.char_width(Face::Bold, 12, U'\u6797'), 12);
  // A code point that no face has is the report face's box.
  EXPECT_FLOAT_EQ(m.char_width(Face::Regular, 10, U'\u0378'), m.char_width(Face::Regular, 10, U'\u0379'));
  EXPECT_NE(m.char_width(Face::Regular, 10, U'\u0378'), 10);
}

TEST(LineWrap, RoomRunsFromTheIndentToTheRightMargin) {
  // The room is 170 mm less the indent, so indents count in millimetres: 8 gives 162 mm.
  EXPECT_FLOAT_EQ(line_room(0), 170 * kMmToPt);
  EXPECT_FLOAT_EQ(line_room(8), 162 * kMmToPt);
}

TEST(LineWrap, LinesThatFitStayAsTheyAre) {
  const std::vector<ReportLine> lines = {{.text = "Short", .anchor = "@I1@", .size = 10, .indent = 4, .bold = true},
                                         {.text = "", .size = 9},
                                         {.text = "  indented note line", .size = 9.5f, .indent = 4}};
  // Leading blanks, an empty text and every other field pass through unchanged when the text fits.
  EXPECT_EQ(wrap_report_lines(lines, metrics()), lines);
}

TEST(LineWrap, LongLineGoesOnInContinuationLinesSetFurtherIn) {
  for (const ReportLine& original : {ReportLine{.text = words(40), .anchor = "@I7@", .size = 10, .indent = 4},
                                     ReportLine{.text = words(25), .size = 16, .bold = true},
                                     ReportLine{.text = words(30), .size = 8.5f, .indent = 34}}) {
    const auto out = wrap_report_lines({original}, metrics());
    ASSERT_GT(out.size(), 1u) << original.text;
    std::string joined;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const ReportLine& piece = out[i];
      EXPECT_EQ(piece.size, original.size);
      // Continuation pieces sit 4 further in, and only the first piece keeps the anchor; size and
      // weight carry over.
      EXPECT_EQ(piece.indent, i == 0 ? original.indent : original.indent + 4);
      EXPECT_EQ(piece.bold, original.bold);
      EXPECT_EQ(piece.anchor, i == 0 ? original.anchor : std::nullopt);
      const Face face = original.bold ? Face::Bold : Face::Regular;
      EXPECT_LE(metrics().text_width(face, piece.size, piece.text), line_room(piece.indent)) << piece.text;
      EXPECT_FALSE(piece.text.starts_with(' ') || piece.text.ends_with(' ')) << piece.text;
      // Each break is as late as the room allows: the next word would not fit.
      if (i + 1 < out.size()) {
        // The piece plus a blank and the next piece's first word must overflow, which shows each
        // break comes as late as possible.
        const std::string longer = piece.text + " " + out[i + 1].text.substr(0, out[i + 1].text.find(' '));
        EXPECT_GT(metrics().text_width(face, piece.size, longer), line_room(piece.indent));
      }
      joined += (i ? " " : "") + piece.text;
    }
    // The source words are separated by single blanks, so joining with one blank must restore the
    // text exactly.
    EXPECT_EQ(joined, original.text);
  }
}

TEST(LineWrap, BlanksAtABreakAreDropped) {
  int fitting = 1;
  while (metrics().text_width(Face::Regular, 10, words(fitting + 1)) <= line_room(0)) ++fitting;
  const std::string text = words(fitting) + "      " + words(3);
  const auto out = wrap_report_lines({{.text = text, .size = 10}}, metrics());
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].text, words(fitting));
  EXPECT_EQ(out[1].text, words(3));
  // Blanks inside a line that fits stay.
  const std::string inner = "a      b " + words(fitting);
  EXPECT_EQ(wrap_report_lines({{.text = inner, .size = 10}}, metrics())[0].text.substr(0, 8), "a      b");
}

// A label for a name-index line (9.5 pt, indent 4) that, followed by `head`,
// just fits its line: one more character would not.
std::string label_filling_the_line_with(const std::string& head) {
  auto fits = [&](const std::string& label) {
    return metrics().text_width(Face::Regular, 9.5f, label + head) <= line_room(4);
  };
  // Grows by whole words first, then by single letters, so the label plus head ends within one
  // character of the room.
  std::string label = words(1);
  while (fits(label + " Weber")) label += " Weber";
  while (fits(label + "x")) label += "x";
  return label;
}

TEST(LineWrap, APageNumberStaysWithItsP) {
  struct Case {
    std::string head;  // fits the line after the label
    std::string rest;  // does not
    std::string first_end;
    std::string second;
  };
  // In the first case only a lone "p." followed by a number moves to the next line with it. The
  // blanks after the separator drop at the break, while those before it stay.
  const Case cases[] = {
      {"  \u00b7  p.", " 12", "  \u00b7", "p. 12"},
      // Elsewhere a "p." breaks like any word.
      {"  \u00b7  p.", " xy", "  \u00b7  p.", "xy"},
      {"  \u00b7  q.", " 12", "  \u00b7  q.", "12"},
      {"  \u00b7  ap.", " 12", "  \u00b7  ap.", "12"},
  };
  for (const Case& c : cases) {
    const std::string label = label_filling_the_line_with(c.head);
    const auto out = wrap_report_lines({{.text = label + c.head + c.rest, .size = 9.5f, .indent = 4}}, metrics());
    ASSERT_EQ(out.size(), 2u) << c.head << c.rest;
    EXPECT_EQ(out[0].text, label + c.first_end) << c.head << c.rest;
    EXPECT_EQ(out[1].text, c.second) << c.head << c.rest;
    // Continuation indent: the original 4 plus 4.
    EXPECT_EQ(out[1].indent, 8);
  }
}

TEST(LineWrap, TextsAreDrawnOnOneLineWithoutControlCharacters) {
  const auto out = wrap_report_lines(
      {{.text = "First line.\r\n\nSecond\x07 line.", .anchor = "@I1@", .size = 10, .indent = 4}}, metrics());
  // The carriage return and line feeds become two blanks in all, and the bell character vanishes;
  // the text stays one line with its anchor.
  EXPECT_EQ(
      out, (std::vector<ReportLine>{{.text = "First line.  Second line.", .anchor = "@I1@", .size = 10, .indent = 4}}));
  // Chart labels are cleaned the same way: the newline becomes a blank and the 0x01 byte is
  // dropped.
  EXPECT_EQ(cut_label_to_page("Anna\nWeber\x01", metrics(), Face::Regular, 8, {10, 10, std::nullopt}, kA4LongSide,
                              kA4ShortSide),
            "Anna Weber");
}

TEST(LineWrap, WordWiderThanTheRoomIsBrokenBetweenCharacters) {
  std::string word;
  for (int i = 0; i < 60; ++i)
    word +=
        "\xC3\x9F"
        "abc";  // ß keeps the breaks on character bounds
  // Sixty groups with no blank between them are far wider than the room at 12 pt, so the breaks
  // must fall inside the word.
  const auto out = wrap_report_lines({{.text = word, .size = 12}}, metrics());
  ASSERT_GT(out.size(), 1u);
  std::string joined;
  for (const ReportLine& piece : out) {
    EXPECT_LE(metrics().text_width(Face::Regular, 12, piece.text), line_room(0));
    // These breaks add no blank, so plain concatenation must give back the word.
    joined += piece.text;
  }
  EXPECT_EQ(joined, word);
}

TEST(ChartLabel, LabelThatEndsOnThePageIsKept) {
  const TextPosition at{10, 10, std::nullopt};
  EXPECT_EQ(cut_label_to_page("Anna Weber", metrics(), Face::Regular, 8, at, kA4LongSide, kA4ShortSide), "Anna Weber");
}

TEST(ChartLabel, LabelThatWouldCrossAnEdgeIsCutWithAnEllipsis) {
  struct Case {
    TextPosition at;
    const char* edge;
  } cases[] = {
      {{800, 100, std::nullopt}, "right"},
      {{400, 500, 90.0f}, "top"},
      {{60, 300, 180.0f}, "left"},
      {{400, 40, -45.0f}, "bottom"},
  };
  const std::string label = words(6);
  for (const Case& c : cases) {
    const std::string cut = cut_label_to_page(label, metrics(), Face::Regular, 8, c.at, kA4LongSide, kA4ShortSide);
    ASSERT_TRUE(cut.ends_with("\xE2\x80\xA6")) << c.edge << ": " << cut;
    // The ellipsis takes three bytes in UTF-8, so dropping them leaves the part of the label that
    // was kept.
    const std::string kept = cut.substr(0, cut.size() - 3);
    EXPECT_TRUE(label.starts_with(kept)) << c.edge;
    EXPECT_FALSE(kept.ends_with(' ')) << c.edge;
    // The cut label ends inside the page, one more character would not.
    const double turn = c.at.rotation.value_or(0) * 3.14159265358979 / 180;
    const float width = metrics().text_width(Face::Regular, 8, cut);
    const double x = c.at.x + width * std::cos(turn);
    const double y = c.at.y + width * std::sin(turn);
    EXPECT_TRUE(x >= 0 && x <= kA4LongSide && y >= 0 && y <= kA4ShortSide) << c.edge;
    // Skips any blanks after the kept text, so the longer candidate is the kept text, those
    // blanks, one more character and the ellipsis; its end must leave the page.
    const std::size_t next = label.find_first_not_of(' ', kept.size());
    const float longer = metrics().text_width(Face::Regular, 8, label.substr(0, next + 1) + "\xE2\x80\xA6");
    const double x2 = c.at.x + longer * std::cos(turn);
    const double y2 = c.at.y + longer * std::sin(turn);
    EXPECT_FALSE(x2 >= 0 && x2 <= kA4LongSide && y2 >= 0 && y2 <= kA4ShortSide) << c.edge;
  }
}

TEST(ChartLabel, NoRoomAtAllLeavesTheEllipsis) {
  // One point from the right edge not even the first letter fits, so only the ellipsis remains.
  EXPECT_EQ(cut_label_to_page("Weber", metrics(), Face::Bold, 9, {kA4LongSide - 1, 10, std::nullopt}, kA4LongSide,
                              kA4ShortSide),
            "\xE2\x80\xA6");
}

}  // namespace
}  // namespace zr::reports
