// The PDF bytes as independent readers see them: the document's structure,
// its fonts, its pages and title, and the text on the pages.
#include "reports/pdf_writer.h"

#include <unistd.h>

#include <sstream>

#include <gtest/gtest.h>

#include "reports/fonts.h"
#include "reports/render.h"
#include "reports/report_table.h"
#include "reports/report_tree.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace zr::reports {
namespace {

using fixture::add_family;
using fixture::add_person;

struct ToolRun {
  int exit_code = -1;
  std::string out;
};

// Runs one of the PDF tools the setup script installs.
ToolRun run_tool(const zr::testing::TempDir& dir, const std::string& tool, std::vector<std::string> args) {
  zr::testing::ProgramRun run;
  run.program = "/usr/bin/" + tool;
  run.args = std::move(args);
  for (char** e = environ; *e != nullptr; ++e) run.env.emplace_back(*e);
  run.stdout_path = (dir.root() / "tool.out").string();
  run.stderr_path = (dir.root() / "tool.err").string();
  ToolRun result;
  result.exit_code = zr::testing::run_program(run).shell_code();
  result.out = dir.read("tool.out") + dir.read("tool.err");
  return result;
}

// One word of `pdftotext -bbox`: its text and box in points, y from the top.
struct Word {
  std::string text;
  double x_min, y_min, x_max, y_max;
};

struct PageBox {
  double width, height;
  std::vector<Word> words;
};

std::string unescape(std::string s) {
  const std::pair<std::string, std::string> entities[] = {{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}};
  for (const auto& [from, to] : entities) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  }
  return s;
}

double attribute(const std::string& tag, const std::string& name) {
  const std::size_t at = tag.find(name + "=\"");
  return at == std::string::npos ? -1 : std::stod(tag.substr(at + name.size() + 2));
}

std::vector<PageBox> read_bbox(const std::string& html) {
  std::vector<PageBox> pages;
  std::istringstream in(html);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("<page ") != std::string::npos) pages.push_back({attribute(line, "width"), attribute(line, "height"), {}});
    const std::size_t open = line.find("<word ");
    if (open == std::string::npos || pages.empty()) continue;
    const std::size_t text = line.find('>', open) + 1;
    pages.back().words.push_back({unescape(line.substr(text, line.find("</word>") - text)), attribute(line, "xMin"),
                                  attribute(line, "yMin"), attribute(line, "xMax"), attribute(line, "yMax")});
  }
  return pages;
}

// The value of a "Name:   value" line of pdfinfo; empty when there is none.
std::string info_field(std::string info, const std::string& name) {
  info.insert(0, "\n");
  const std::size_t at = info.find("\n" + name + ":");
  if (at == std::string::npos) return {};
  const std::size_t start = info.find_first_not_of(' ', at + name.size() + 2);
  return info.substr(start, info.find('\n', start) - start);
}

// A tree whose names and notes are too long for any page.
Tree long_tree() {
  Tree t;
  const std::string long_name = "Maximilian Friedrich Wilhelm Alexander von Hohenberg-Liechtensteinfeld";
  add_person(t, "@I1@", "Otto Weber", Sex::Male, 1875, 1944).body =
      "Emigrated to Milwaukee in 1893 with his brother; worked as a machinist at the Allis works for thirty "
      "years and kept a diary, now lost, of which the family tells many stories that nobody wrote down.";
  std::string child = "@I1@";
  for (int n = 2; n < 32; ++n) {
    const std::string id = "@I" + std::to_string(n) + "@";
    add_person(t, id, long_name + " " + std::to_string(n), n % 2 ? Sex::Female : Sex::Male, 1700 + n, 1760 + n);
  }
  for (int n = 1; n < 16; ++n) {
    add_family(t, n, "@I" + std::to_string(2 * n) + "@", "@I" + std::to_string(2 * n + 1) + "@",
               {"@I" + std::to_string(n) + "@"});
  }
  return t;
}

class PdfReaders : public ::testing::Test {
 protected:
  zr::testing::TempDir dir{"zr-pdf"};

  std::string save(const std::string& name, const std::string& bytes) { return dir.write(name, bytes).string(); }
};

TEST_F(PdfReaders, EveryReportIsWellFormedWithBothFacesEmbedded) {
  // I2 has a family, parents and dates: every report of I2 sets text in both faces.
  const Tree t = long_tree();
  for (const ReportDef& def : report_table()) {
    const std::string path = save(std::string(def.id) + ".pdf", def.render(t, "@I2@"));
    const ToolRun check = run_tool(dir, "qpdf", {"--check", path});
    EXPECT_EQ(check.exit_code, 0) << def.id << "\n" << check.out;
    EXPECT_NE(check.out.find("No syntax or stream encoding errors"), std::string::npos) << def.id;

    const ToolRun fonts = run_tool(dir, "pdffonts", {path});
    ASSERT_EQ(fonts.exit_code, 0) << fonts.out;
    for (const char* face : {"NotoSans-Regular", "NotoSans-Bold"}) {
      const std::size_t at = fonts.out.find(std::string("+") + face);
      ASSERT_NE(at, std::string::npos) << def.id << " lacks " << face << "\n" << fonts.out;
      const std::string row = fonts.out.substr(at, fonts.out.find('\n', at) - at);
      EXPECT_NE(row.find("yes yes yes"), std::string::npos) << def.id << ": embedded, subset, with Unicode map\n" << row;
    }
  }
}

TEST_F(PdfReaders, PagesSizesAndTitle) {
  const Tree t = long_tree();
  struct Case {
    ReportKind kind;
    const char* pages;
    const char* first_size;
  } cases[] = {
      {ReportKind::Summary, "1", "595.276 x 841.89 pts (A4)"},
      {ReportKind::Pedigree, "1", "841.89 x 595.276 pts (A4)"},
      {ReportKind::Fan, "1", "841.89 x 595.276 pts (A4)"},
      {ReportKind::Book, "6", "595.276 x 841.89 pts (A4)"},
  };
  for (const Case& c : cases) {
    const std::string path = save("r.pdf", render_report(c.kind, t, "@I1@"));
    const ToolRun info = run_tool(dir, "pdfinfo", {"-f", "1", "-l", "99", path});
    ASSERT_EQ(info.exit_code, 0) << info.out;
    EXPECT_EQ(info_field(info.out, "Title"), document_title(c.kind));
    EXPECT_EQ(info_field(info.out, "Pages"), c.pages);
    EXPECT_EQ(info_field(info.out, "Page    1 size"), c.first_size);
    if (c.kind == ReportKind::Book) {
      // The chart stands as page 2, across; the text pages upright.
      EXPECT_EQ(info_field(info.out, "Page    2 size"), "841.89 x 595.276 pts (A4)");
      EXPECT_EQ(info_field(info.out, "Page    3 size"), "595.276 x 841.89 pts (A4)");
    }
  }
}

TEST_F(PdfReaders, TextExtractsAndStaysOnThePage) {
  const Tree t = long_tree();
  for (const ReportDef& def : report_table()) {
    const std::string path = save("r.pdf", def.render(t, "@I1@"));
    const ToolRun text = run_tool(dir, "pdftotext", {"-bbox", path, "-"});
    ASSERT_EQ(text.exit_code, 0) << text.out;
    const std::vector<PageBox> pages = read_bbox(text.out);
    ASSERT_FALSE(pages.empty()) << def.id;
    std::string all;
    for (const PageBox& page : pages) {
      for (const Word& w : page.words) {
        all += w.text + " ";
        EXPECT_TRUE(w.x_min >= 0 && w.y_min >= 0 && w.x_max <= page.width && w.y_max <= page.height)
            << def.id << ": \"" << w.text << "\" at " << w.x_min << "," << w.y_min << " to " << w.x_max << ","
            << w.y_max << " on " << page.width << " x " << page.height;
      }
    }
    EXPECT_NE(all.find("Otto Weber"), std::string::npos) << def.id << "\n" << all;
  }
}

TEST_F(PdfReaders, ExpectedWordsOfTheTextReports) {
  const Tree t = long_tree();
  const std::pair<ReportKind, std::vector<std::string>> cases[] = {
      {ReportKind::Ahnentafel, {"Ahnentafel", "Subject", "Parents", "Great-grandparents", "Generation", "5", "31."}},
      {ReportKind::Summary, {"Born:", "1875-01-01", "Notes", "Milwaukee", "down."}},
      {ReportKind::FamilySheet, {"Family", "Group", "Sheet", "Otto", "(b.", "1875", "–", "1944)"}},
      {ReportKind::Book, {"Family", "book", "Pedigree", "Name", "index", "p.", "—", "4"}},
  };
  for (const auto& [kind, expected] : cases) {
    const std::string path = save("r.pdf", render_report(kind, t, "@I1@"));
    const ToolRun text = run_tool(dir, "pdftotext", {"-bbox", path, "-"});
    std::vector<std::string> words;
    for (const PageBox& page : read_bbox(text.out)) {
      for (const Word& w : page.words) words.push_back(w.text);
    }
    for (const std::string& word : expected) {
      EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << report_name(kind) << " lacks " << word;
    }
  }
}

TEST(PdfWriter, WidthsOfTheWriterAreTheMeasuredOnes) {
  // A run set by the writer is as wide as the font metrics say: pdftotext's box
  // of a one-word line ends where the metrics end it.
  zr::testing::TempDir dir("zr-pdf");
  const FontMetrics metrics;
  Page page = a4_portrait_page();
  const std::string word = "Kirchenbuch-Heiliggeist";
  page.ops = {BeginText{}, TextPosition{100, 400, std::nullopt}, FontAndSize{Face::Bold, 20}, TextRun{word}, EndText{}};
  const std::string path = dir.write("w.pdf", write_pdf(Document{"W", {page}})).string();
  const ToolRun text = run_tool(dir, "pdftotext", {"-bbox", path, "-"});
  const std::vector<PageBox> pages = read_bbox(text.out);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].words.size(), 1u) << text.out;
  EXPECT_EQ(pages[0].words[0].text, word);
  EXPECT_NEAR(pages[0].words[0].x_min, 100, 0.05);
  EXPECT_NEAR(pages[0].words[0].x_max, 100 + metrics.text_width(Face::Bold, 20, word), 0.05);
}

TEST(PdfWriter, BrokenTextIsShownAsReplacementCharactersAndControlsAsPageText) {
  Page page = a4_portrait_page();
  page.ops = {BeginText{}, TextPosition{100, 400, std::nullopt}, FontAndSize{Face::Regular, 10},
              TextRun{std::string("ab\xFF") + "cd"}, TextPosition{100, 300, std::nullopt}, TextRun{"after\nall\x07"},
              EndText{}};
  zr::testing::TempDir dir("zr-pdf");
  const std::string path = dir.write("b.pdf", write_pdf(Document{"B", {page}})).string();
  const ToolRun text = run_tool(dir, "pdftotext", {path, "-"});
  EXPECT_NE(text.out.find("ab\xEF\xBF\xBD" "cd"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("after all\n"), std::string::npos) << text.out;
}

// Needs the fonts of the setup script: Noto Sans CJK.
TEST(PdfWriter, CharactersTheFacesLackComeFromAnInstalledFace) {
  zr::testing::TempDir dir("zr-pdf");
  // The page of one run, as pdftoppm renders it in grey levels.
  auto rendered = [&](const std::string& run, Face face) {
    Page page = a4_portrait_page();
    page.ops = {BeginText{}, TextPosition{50, 400, std::nullopt}, FontAndSize{face, 60}, TextRun{run}, EndText{}};
    const std::string path = dir.write("c.pdf", write_pdf(Document{"C", {page}})).string();
    EXPECT_EQ(run_tool(dir, "pdftoppm", {"-r", "20", "-gray", path, (dir.root() / "c").string()}).exit_code, 0);
    return dir.read("c-1.pgm");
  };
  for (Face face : {Face::Regular, Face::Bold}) {
    // Characters that no face has are boxes, as alike as two boxes are.
    const std::string boxes = rendered("\u0378\u0378", face);
    EXPECT_EQ(rendered("\u0379\u0379", face), boxes);
    EXPECT_NE(rendered("\u5c0f\u6797", face), boxes);
  }

  // A run of both kinds goes on where each piece ends, as wide as measured,
  // and keeps its characters in the text layer.
  const FontMetrics metrics;
  const std::string run = "\u00d7 Mr. \u5c0f\u6797 Weber";
  Page page = a4_portrait_page();
  page.ops = {BeginText{}, TextPosition{100, 400, std::nullopt}, FontAndSize{Face::Bold, 20}, TextRun{run}, EndText{}};
  const std::string path = dir.write("m.pdf", write_pdf(Document{"M", {page}})).string();
  const std::vector<PageBox> pages = read_bbox(run_tool(dir, "pdftotext", {"-bbox", path, "-"}).out);
  ASSERT_EQ(pages.size(), 1u);
  std::string words;
  for (const Word& w : pages[0].words) words += w.text + " ";
  EXPECT_EQ(words, run + " ");
  ASSERT_FALSE(pages[0].words.empty());
  EXPECT_NEAR(pages[0].words.back().x_max, 100 + metrics.text_width(Face::Bold, 20, run), 0.05);
  const std::string fonts = run_tool(dir, "pdffonts", {path}).out;
  EXPECT_NE(fonts.find("NotoSans-Bold"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("CJK"), std::string::npos) << fonts;
}

}  // namespace
}  // namespace zr::reports
