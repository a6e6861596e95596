/*
 * Checks what gedcom_write_citations writes for a single citation at a given level, against a tree
 * that holds two sources. Each case pairs a citation and a level with the exact lines expected.
 * Sub-lines sit one or two levels deeper, and a case at level 2 shows the shift. Sources in the
 * tree are written as pointers, a source the tree lacks is written by its name, and free texts are
 * written as stored, breaking only at their line breaks.
 */
#include "exporter/citations.h"

#include <gtest/gtest.h>

#include "exporter/writer_fixture.h"

namespace zr::exporter {
namespace {

using namespace test;

TEST(GedcomCitations, Lines) {
  Tree tree;
  add_source(tree, "@S12@");
  add_source(tree, "@S_Parish Register@");
  Citation paged = cite("S12");
  paged.page = "5";
  Citation role_only = cite("S12");
  role_only.role = "child";
  Citation event_role = cite("S12");
  event_role.event = "Birth";
  event_role.role = "child";
  Citation dated = cite("S12");
  dated.date = "1850";
  Citation blank_dated = cite("S12");
  blank_dated.date = "  ";
  Citation texted = cite("S12");
  texted.text = "Born to\nthe miller";
  Citation blank_text = cite("S12");
  blank_text.text = " ";
  Citation rated = cite("S12");
  rated.quality = 0;
  // Free texts beyond 255 bytes, with characters of two bytes.
  std::string long_text;
  // 100 pairs of a two-byte letter and "b" make 300 bytes, beyond 255, yet the expected output
  // keeps the text on one line.
  for (int i = 0; i < 100; ++i) long_text += "\u00e4b";
  Citation noted = cite("S12");
  noted.note = "first\nsecond";
  noted.quality = 3;

  struct Case {
    const char* what;
    Citation c;
    unsigned level;
    std::string lines;
  };
  const Case cases[] = {
      {"reference with page", paged, 1, "1 SOUR @S12@\n2 PAGE 5\n"},
      {"free text as stored", cite("[[Parish, book]] p. 4", false), 1, "1 SOUR [[Parish, book]] p. 4\n"},
      {"free text with a break", cite("Letter\nfrom Anna", false), 1, "1 SOUR Letter\n2 CONT from Anna\n"},
      {"long free text is one line", cite(long_text, false), 1, "1 SOUR " + long_text + "\n"},
      {"long lines of a free text are whole", cite(long_text + "\r\n" + long_text, false), 2,
       "2 SOUR " + long_text + "\n3 CONT " + long_text + "\n"},
      {"role without event", role_only, 1, "1 SOUR @S12@\n"},
      {"event and role", event_role, 1, "1 SOUR @S12@\n2 EVEN Birth\n3 ROLE child\n"},
      {"date without text", dated, 1, "1 SOUR @S12@\n2 DATA\n3 DATE 1850\n"},
      {"a blank date opens DATA but is left out", blank_dated, 1, "1 SOUR @S12@\n2 DATA\n"},
      {"text without date", texted, 1, "1 SOUR @S12@\n2 DATA\n3 TEXT Born to\n4 CONT the miller\n"},
      {"blank text still opens DATA", blank_text, 1, "1 SOUR @S12@\n2 DATA\n"},
      {"quality unknown", cite("S12"), 1, "1 SOUR @S12@\n"},
      {"quality unreliable", rated, 1, "1 SOUR @S12@\n2 QUAY 0\n"},
      {"event citation with a two-line note", noted, 2, "2 SOUR @S12@\n3 QUAY 3\n3 NOTE first\n4 CONT second\n"},
      {"identity with a blank gets its export pointer", cite("S_Parish Register"), 1, "1 SOUR @S1@\n"},
      {"a source the tree lacks is named in words", cite("S99"), 1, "1 SOUR S99\n"},
  };
  for (const Case& c : cases) {
    // Each citation is written alone at its case's level, and the case name is shown on a
    // mismatch.
    EXPECT_EQ(written(tree, [&](GedcomWriter& w) { gedcom_write_citations(w, {c.c}, c.level); }), c.lines) << c.what;
  }
}

}  // namespace
}  // namespace zr::exporter
