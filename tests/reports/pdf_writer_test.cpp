// The PDF bytes as independent readers see them: the document's structure,
// its fonts, its pages and title, and the text on the pages.
#include "reports/pdf_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "reports/fonts.h"
#include "reports/pdf_strokes.h"
#include "reports/pedigree.h"
#include "reports/report_table.h"
#include "reports/report_tree.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace zr::reports {
namespace {

using fixture::add_family;
using fixture::add_person;
using fixture::PdfPoint;
using fixture::PdfStroke;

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
  const std::pair<std::string, std::string> entities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}};
  for (const auto& [from, to] : entities) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
      s.replace(at, from.size(), to);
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
    if (line.find("<page ") != std::string::npos)
      pages.push_back({attribute(line, "width"), attribute(line, "height"), {}});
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
      EXPECT_NE(row.find("yes yes yes"), std::string::npos) << def.id << ": embedded, subset, with Unicode map\n"
                                                            << row;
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

// A rectangle as its lower-left and upper-right corners, whichever corner
// the writer starts from.
PdfStroke corners_of_rectangles(PdfStroke stroke) {
  if (stroke.shape != "re") return stroke;
  const auto [x0, x1] = std::ranges::minmax(stroke.points, {}, &PdfPoint::x);
  const auto [y0, y1] = std::ranges::minmax(stroke.points, {}, &PdfPoint::y);
  stroke.points = {{x0.x, y0.y}, {x1.x, y1.y}};
  return stroke;
}

void expect_strokes(const std::vector<PdfStroke>& painted, const std::vector<PdfStroke>& want, const char* what) {
  ASSERT_EQ(painted.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    const PdfStroke got = corners_of_rectangles(painted[i]);
    SCOPED_TRACE(::testing::Message() << what << ", stroke " << i << " " << want[i].shape);
    EXPECT_EQ(got.shape, want[i].shape);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got.colour[k], want[i].colour[k], 0.005);
    EXPECT_NEAR(got.width, want[i].width, 0.005);
    ASSERT_EQ(got.points.size(), want[i].points.size());
    for (std::size_t p = 0; p < want[i].points.size(); ++p) {
      EXPECT_NEAR(got.points[p].x, want[i].points[p].x, 0.05) << "point " << p;
      EXPECT_NEAR(got.points[p].y, want[i].points[p].y, 0.05) << "point " << p;
    }
  }
}

// The lines of the charts as a reader paints them: where, in which grey and
// how wide, read back from the page content.
TEST_F(PdfReaders, ChartLinesWhereTheyBelongInTheirGreyAndWidth) {
  const Tree t = long_tree();  // I1 has every ancestor of the four generations a fan shows
  const auto pages_of = [&](ReportKind kind) {
    const std::string path = save("chart.pdf", render_report(kind, t, "@I1@"));
    const std::string qdf = (dir.root() / "chart.qdf").string();
    const ToolRun run = run_tool(dir, "qpdf", {"--qdf", "--object-streams=disable", path, qdf});
    EXPECT_EQ(run.exit_code, 0) << run.out;
    return fixture::strokes_by_page(dir.read("chart.qdf"));
  };
  const auto pt = [](float x_mm, float y_mm) { return PdfPoint{x_mm * kMmToPt, y_mm * kMmToPt}; };

  // The pedigree: an elbow from each box to each parent's box, then the
  // outlines of the fifteen boxes.
  std::vector<PdfStroke> pedigree;
  for (std::uint64_t child = 1; child <= 7; ++child) {
    for (std::uint64_t parent : {2 * child, 2 * child + 1}) {
      const PedigreeBox c = pedigree_box(child, "");
      const PedigreeBox p = pedigree_box(parent, "");
      const float x = c.x + c.width;
      const float y = c.y + c.height / 2;
      const float parent_y = p.y + p.height / 2;
      pedigree.push_back(
          {{0.55, 0.55, 0.55}, 0.8, "mlll", {pt(x, y), pt(x + 4, y), pt(x + 4, parent_y), pt(p.x, parent_y)}});
    }
  }
  for (std::uint64_t n = 1; n <= 15; ++n) {
    const PedigreeBox b = pedigree_box(n, "");
    pedigree.push_back({{0.35, 0.35, 0.35}, 0.8, "re", {pt(b.x, b.y), pt(b.x + b.width, b.y + b.height)}});
  }
  const auto pedigree_pages = pages_of(ReportKind::Pedigree);
  ASSERT_EQ(pedigree_pages.size(), 1u);
  expect_strokes(pedigree_pages[0], pedigree, "pedigree");

  // The family book draws the same chart on its second page and no line elsewhere.
  const auto book_pages = pages_of(ReportKind::Book);
  ASSERT_EQ(book_pages.size(), 6u);
  for (std::size_t i = 0; i < book_pages.size(); ++i) {
    if (i == 1) {
      expect_strokes(book_pages[i], pedigree, "family book");
    } else {
      EXPECT_TRUE(book_pages[i].empty()) << "book page " << i + 1;
    }
  }

  // The fan: per person its outer arc in curve pieces and the side at its
  // end, then the side at its start; last the base line. Every end point
  // lies on a ring about the centre, above it; an arc keeps to its ring and
  // its side ends on the ring inside.
  const auto fan_pages = pages_of(ReportKind::Fan);
  ASSERT_EQ(fan_pages.size(), 1u);
  const std::vector<PdfStroke>& fan = fan_pages[0];
  ASSERT_FALSE(fan.empty());
  std::map<std::string, int> shapes;
  const PdfPoint centre = pt(148.5f, 8);
  const double rings[] = {0, 20, 50.125, 80.25, 110.375, 140.5};
  const auto ring_of = [&](const PdfPoint& p) {
    const double r = std::hypot(p.x - centre.x, p.y - centre.y) / kMmToPt;
    const auto nearest = std::ranges::min_element(rings, {}, [&](double ring) { return std::fabs(r - ring); });
    EXPECT_LT(std::fabs(r - *nearest), 0.02) << "radius " << r << " mm";
    return nearest - std::begin(rings);
  };
  for (std::size_t i = 0; i < fan.size(); ++i) {
    const PdfStroke& s = fan[i];
    SCOPED_TRACE(::testing::Message() << "fan stroke " << i << " " << s.shape);
    const bool arc =
        s.shape.size() > 2 && s.shape.find_first_not_of('c', 1) == s.shape.size() - 1 && s.shape.back() == 'l';
    ++shapes[arc ? "arc" : s.shape];
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(s.colour[k], 0.45, 0.005);
    EXPECT_NEAR(s.width, 0.7, 0.005);
    if (i + 1 == fan.size()) {
      expect_strokes({s}, {{{0.45, 0.45, 0.45}, 0.7, "ml", {pt(8, 8), pt(289, 8)}}}, "fan base line");
      continue;
    }
    ASSERT_EQ(s.points.size(), s.shape.size());
    for (const PdfPoint& p : s.points) EXPECT_GT(p.y, centre.y - 0.05);
    const auto outer = ring_of(s.points.front());
    EXPECT_GT(outer, 0);
    for (std::size_t k = 1; k + 1 < s.points.size(); ++k) EXPECT_EQ(ring_of(s.points[k]), outer);
    EXPECT_EQ(ring_of(s.points.back()), outer - 1);
  }
  // Thirty-one persons: an arc and two sides each, but for the base line.
  EXPECT_EQ(shapes, (std::map<std::string, int>{{"arc", 31}, {"ml", 32}}));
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
  page.ops = {BeginText{},
              TextPosition{100, 400, std::nullopt},
              FontAndSize{Face::Regular, 10},
              TextRun{std::string("ab\xFF") + "cd"},
              TextPosition{100, 300, std::nullopt},
              TextRun{"after\nall\x07"},
              EndText{}};
  zr::testing::TempDir dir("zr-pdf");
  const std::string path = dir.write("b.pdf", write_pdf(Document{"B", {page}})).string();
  const ToolRun text = run_tool(dir, "pdftotext", {path, "-"});
  EXPECT_NE(text.out.find("ab\xEF\xBF\xBD"
                          "cd"),
            std::string::npos)
      << text.out;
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
