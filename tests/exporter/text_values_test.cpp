/*
 * Tests how exporter text is laid out as GEDCOM lines. gedcom_write_text_lines turns each line
 * break into a CONT line and splits any line over the byte limit into CONC lines.
 * gedcom_write_whole_lines keeps the breaks but never splits a line, and the put_* helpers each
 * write a single line. The helpers block, rep and longest_line build inputs and measure outputs,
 * and text-line results pass through utf8_lines_checked before they are compared. The case tables
 * fix exact output, while two tests check properties of long generated texts: every line fits
 * kMaxLineBytes, the text reads back, and no cut lands beside a blank.
 */
#include "exporter/text_values.h"

#include <string>

#include <gtest/gtest.h>

#include "support/gedcom_lines.h"

namespace zr::exporter {
namespace {

// Writes text under one tag at the given level and returns the lines after utf8_lines_checked, so
// each case compares the finished block.
std::string block(unsigned level, std::string_view tag, std::string_view text) {
  std::string out;
  gedcom_write_text_lines(out, level, tag, text);
  return zr::testing::utf8_lines_checked(std::move(out));
}

// Concatenates piece n times; n of zero gives an empty string.
std::string rep(std::size_t n, std::string_view piece) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += piece;
  return s;
}

// Longest line of a block in bytes, the line feed not counted.
std::size_t longest_line(std::string_view text) {
  // Relies on every line, the last one included, ending in a line feed, as the blocks written here
  // do.
  std::size_t longest = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = text.find('\n', pos);
    longest = std::max(longest, end - pos);
    pos = end + 1;
  }
  return longest;
}

// The cases show a limit of 255 bytes per line: "1 NOTE " is 7 bytes plus 248 of text, while "10
// NOTE " and "10 CONC " are 8 bytes plus 247, so a deeper level leaves one byte less for text.
TEST(GedcomTextLines, BreaksBecomeContLinesAndLongLinesConcLines) {
  const std::string a248 = rep(248, "a");
  // Words and single blanks, byte 249 of the line a blank.
  const std::string words = rep(49, "abcd ") + "efg " + rep(10, "abcd ");
  // One expectation: a label for failure output, the level passed to block, the input text and the
  // exact lines wanted.
  struct Case {
    const char* what;
    unsigned level;
    std::string text;
    std::string lines;
  };
  // In "words", rep(49, "abcd ") is 245 bytes, so e, f, g are bytes 246 to 248 and byte 249 is a
  // blank. A cut at 248 would start the CONC line with that blank, so the cut moves back to 247
  // and leaves "ef" on the first line. The é case works the same way: 247 letters plus the 2-byte
  // é would reach byte 249, so the whole character goes to the CONC line.
  const Case cases[] = {
      {"one line", 1, "hello", "1 NOTE hello\n"},
      {"CR LF", 1, "a\r\nb", "1 NOTE a\n2 CONT b\n"},
      {"lone CR", 1, "a\rb", "1 NOTE a\n2 CONT b\n"},
      {"lone LF", 1, "a\nb", "1 NOTE a\n2 CONT b\n"},
      {"LF CR is two breaks", 1, "a\n\rb", "1 NOTE a\n2 CONT \n2 CONT b\n"},
      {"empty line between", 1, "a\n\nb", "1 NOTE a\n2 CONT \n2 CONT b\n"},
      {"break at the end", 1, "a\n", "1 NOTE a\n2 CONT \n"},
      {"empty text", 2, "", "2 NOTE \n"},
      {"nothing trimmed", 1, "  a\tb  ", "1 NOTE   a\tb  \n"},
      {"other separators stay", 1, "a\u2028b\u0085c", "1 NOTE a\u2028b\u0085c\n"},
      {"248 letters fit", 1, a248, "1 NOTE " + a248 + "\n"},
      {"249 letters", 1, a248 + "b", "1 NOTE " + a248 + "\n2 CONC b\n"},
      {"300 letters", 1, rep(300, "x"), "1 NOTE " + rep(248, "x") + "\n2 CONC " + rep(52, "x") + "\n"},
      {"cut moves into the word before a blank", 1, words,
       "1 NOTE " + rep(49, "abcd ") + "ef\n2 CONC g " + rep(10, "abcd ") + "\n"},
      {"300 blanks: no cut free of blanks", 1, rep(300, " "),
       "1 NOTE " + rep(248, " ") + "\n2 CONC " + rep(52, " ") + "\n"},
      {"character straddling the limit goes whole to CONC", 1, rep(247, "a") + "\u00e9z",
       "1 NOTE " + rep(247, "a") + "\n2 CONC \u00e9z\n"},
      {"a CONT line is continued on CONC at the same level", 1, "a\n" + a248 + "bc",
       "1 NOTE a\n2 CONT " + a248 + "\n2 CONC bc\n"},
      {"level 9 still 248, level 10 allows 247", 10, rep(248, "q"), "10 NOTE " + rep(247, "q") + "\n11 CONC q\n"},
      {"deeper continuation lines have their own limit", 9, rep(500, "k"),
       "9 NOTE " + rep(248, "k") + "\n10 CONC " + rep(247, "k") + "\n10 CONC kkkkk\n"},
  };
  // Each failure is labelled with the case's description so a broken rule can be found in the
  // table.
  for (const Case& c : cases) {
    EXPECT_EQ(block(c.level, "NOTE", c.text), c.lines) << c.what;
  }
  // A tag that leaves room for less than a character: the line still takes
  // one whole character.
  const std::string tag(252, 'T');
  // "1 " plus 252 tag bytes plus a blank already reach 255 bytes, so no text fits, yet the first
  // line still carries the 2-byte ä and runs to 257 bytes rather than staying empty.
  EXPECT_EQ(block(1, tag, "\u00e4bc"), "1 " + tag + " \u00e4\n2 CONC bc\n");
}

// Whole lines break only at CR LF, CR or LF into CONT lines; long_line is 150 copies of the 3-byte
// "ä ", 450 bytes in all, and stays on one line both as the first line and as a CONT line.
TEST(GedcomTextLines, WholeLinesKeepTheirBreaksAndAreNeverCut) {
  const std::string long_line = rep(150, "\u00e4 ");
  struct Case {
    std::string text;
    std::string lines;
  };
  const Case cases[] = {
      {"a\r\nb\rc\n\nd", "1 SOUR a\n2 CONT b\n2 CONT c\n2 CONT \n2 CONT d\n"},
      {long_line, "1 SOUR " + long_line + "\n"},
      {"x\n" + long_line, "1 SOUR x\n2 CONT " + long_line + "\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    gedcom_write_whole_lines(out, 1, "SOUR", c.text);
    EXPECT_EQ(zr::testing::utf8_lines_checked(out), c.lines) << c.text;
  }
}

// The unit mixes double blanks, 2- and 4-byte characters, and a CR LF after units 0, 17, 34, 51
// and 68, so cuts land at many offsets within multi-byte characters and blank runs.
TEST(GedcomTextLines, EveryLineFitsAndTheTextReadsBack) {
  // Blank runs, multi-byte characters and breaks, cut at every length.
  const std::string unit = "\u00fcber  Stra\u00dfe \U0001F600 word";
  std::string text;
  for (int i = 0; i < 80; ++i) text += unit + (i % 17 == 0 ? "\r\n" : "");
  // Rebuilding the text: CONT stands for a CR LF break because that is the only break in the
  // input, and CONC adds nothing, so joining line payloads must give the input back byte for byte.
  const std::string lines = block(3, "TEXT", text);
  EXPECT_LE(longest_line(lines), kMaxLineBytes);
  std::string back;
  for (std::size_t pos = 0; pos < lines.size();) {
    const std::size_t end = lines.find('\n', pos);
    std::string_view line(lines.data() + pos, end - pos);
    // Searching from offset 2 skips the one-digit level and its blank ("3 " or "4 "); this parsing
    // assumes single-digit levels, which holds for levels 3 and 4 used here.
    const std::size_t tag_end = line.find(' ', 2);
    const std::string_view tag = line.substr(2, tag_end - 2);
    if (tag == "CONT") back += "\r\n";
    back += line.substr(tag_end + 1);
    pos = end + 1;
  }
  EXPECT_EQ(back, text);
}

// Two word lengths (11-byte "longerword " and 3-byte "ab ") vary where each cut falls, so the
// blank-avoidance rule is tested against more than one layout.
TEST(GedcomTextLines, NoCutNextToABlankWhereAWordCanBeCut) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += i % 3 ? "ab " : "longerword ";
  const std::string lines = block(1, "NOTE", text);
  int continued = 0;
  for (std::size_t pos = 0; pos < lines.size();) {
    const std::size_t end = lines.find('\n', pos);
    const std::string_view line(lines.data() + pos, end - pos);
    if (line.starts_with("2 CONC ")) {
      ++continued;
      // line[7] is the first payload byte after "2 CONC ".
      EXPECT_NE(line[7], ' ') << line;
      // lines[pos - 2] is the last byte of the previous line, since pos - 1 is its line feed.
      EXPECT_NE(lines[pos - 2], ' ') << "line before " << line;
    }
    pos = end + 1;
  }
  // About 1000 bytes: four or more cuts to check.
  EXPECT_GE(continued, 4) << lines;
}

TEST(GedcomLines, FlattenTurnsEachBreakIntoABlank) {
  // CR LF counts as two breaks here, so it becomes two blanks, while a tab is not a break and
  // stays.
  EXPECT_EQ(flatten_line_breaks("a\r\nb"), "a  b");
  EXPECT_EQ(flatten_line_breaks("a\rb\nc"), "a b c");
  EXPECT_EQ(flatten_line_breaks("a\tb"), "a\tb");
  std::string out;
  // put_line also flattens breaks, so the date is written as "1 JAN 1900" on one line.
  put_line(out, 2, "DATE", "1 JAN\n1900");
  // An empty value still yields the tag followed by a blank, unlike put_tag, which writes no
  // trailing blank.
  put_line(out, 1, "OCCU", "");
  put_tag(out, 3, "MAP");
  // put_line_if writes nothing for a value of only blanks or for nullopt, as the expected output
  // holds no PAGE line.
  put_line_if(out, 2, "PAGE", std::string("  "));
  put_line_if(out, 2, "PAGE", std::nullopt);
  // put_record writes a level 0 line with the pointer before the tag.
  put_record(out, "@I1@", "INDI");
  EXPECT_EQ(out, "2 DATE 1 JAN 1900\n1 OCCU \n3 MAP\n0 @I1@ INDI\n");
}

// An event or a fact writes its date as stored, unless absent or empty.
TEST(GedcomLines, DateLineKeepsTheDateAsStored) {
  // Unlike put_line_if, put_date_line keeps a value of only blanks and writes it as stored, with
  // any break turned into a blank; only an empty string or nullopt writes nothing.
  struct Case {
    std::optional<std::string> date;
    std::string want;
  } cases[] = {
      {.date = "1850", .want = "3 DATE 1850\n"},
      {.date = "  ", .want = "3 DATE   \n"},
      {.date = " ABT 1850\n", .want = "3 DATE  ABT 1850 \n"},
      {.date = "", .want = ""},
      {.date = std::nullopt, .want = ""},
  };
  for (const Case& c : cases) {
    std::string out;
    put_date_line(out, 3, c.date);
    EXPECT_EQ(out, c.want) << c.date.value_or("(absent)");
  }
}

}  // namespace
}  // namespace zr::exporter
