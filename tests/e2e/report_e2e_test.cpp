// The `report` command run end to end: every report id, the person argument,
// the output path, and the living persons of the output view.
#include <algorithm>
#include <cerrno>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/run_binary.h"
#include "platform/platform.h"

namespace zr::e2e {
namespace {

// Standard error that every run on the "reports" fixture starts with, on success and on refusal;
// expect_failure takes it as the text printed before the error block.
constexpr std::string_view kVaultLine = "vault: vault (5 persons, 2 families, 1 sources)\n";

TEST(E2eReport, EveryReportId) {
  Scratch s;
  s.copy_vault(fixture_vault("reports"));
  // Each report id is paired with a word that only its layout prints, so a run that wrote the
  // wrong report would still fail the text check even though it produced a valid PDF.
  const std::pair<const char*, const char*> cases[] = {
      {"family_sheet", "Family Group Sheet"},
      {"ahnentafel", "Ahnentafel"},
      {"register", "Descendants"},
      {"pedigree", "Pedigree"},
      {"summary", "Notes"},
      {"fan", "Fan chart"},
      {"book", "Name index"},
  };
  for (const auto& [id, word] : cases) {
    const std::string out = std::string(id) + ".pdf";
    // The run's working folder is the scratch root, so the relative output name lands at s.root()
    // / out.
    const RunResult r = s.run({"vault", "report", id, "@I1@", out});
    EXPECT_EQ(r.exit_code, 0) << id << "\n" << r.err;
    // Standard output echoes the path as given and names the person by xref, even though the xref
    // was also the argument here.
    EXPECT_EQ(r.out, "wrote " + out + " (" + id + " for @I1@)\n");
    EXPECT_EQ(r.err, kVaultLine);
    EXPECT_TRUE(read_whole(s.root() / out).starts_with("%PDF-")) << id;
    EXPECT_NE(pdf_text(s, s.root() / out).find(word), std::string::npos) << id;
  }
}

// Three generations with one grandparent unknown, and kin who are no ancestors:
// a brother, a wife and a son.
TEST(E2eReport, AhnentafelNamesEveryAncestorNumberedAndNobodyElse) {
  Scratch s;
  s.copy_vault(fixture_vault("ancestors"));
  const RunResult r = s.run({"vault", "report", "ahnentafel", "Karl Brandt", "a.pdf"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string text = pdf_text(s, s.root() / "a.pdf");
  std::vector<std::pair<int, std::string>> numbered;
  // Captures the number and the first two whitespace-free words of lines like "2. Johann Brandt
  // ...", so anything after the name is ignored.
  const std::regex entry(R"(^(\d+)\. (\S+ \S+))");
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (std::smatch m; std::regex_search(line, m, entry)) numbered.emplace_back(std::stoi(m[1]), m[2]);
  }
  // Numbered so that person n has father 2n and mother 2n+1: Maria is 3, so her parents are 6 and
  // 7, and the unknown grandparent leaves 6 without a line.
  const std::vector<std::pair<int, std::string>> ancestors = {
      {1, "Karl Brandt"},  {2, "Johann Brandt"}, {3, "Maria Brandt"},
      {4, "Peter Brandt"}, {5, "Greta Brandt"},  {7, "Hedwig Lange"},
  };
  // Comparing whole vectors also pins the order of the entries and rejects extra numbered lines.
  EXPECT_EQ(numbered, ancestors) << text;
  // These fragments of the brother's, wife's and son's names must not appear anywhere in the text,
  // not just among the numbered lines.
  for (const char* kin : {"Otto", "Ilse", "Vogt", "Rudolf"}) EXPECT_EQ(text.find(kin), std::string::npos) << kin;
}

TEST(E2eReport, PersonWithAndWithoutAtSigns) {
  Scratch s;
  s.copy_vault(fixture_vault("reports"));
  RunResult r = s.run({"vault", "report", "pedigree", "@I2@", "p.pdf"});
  EXPECT_EQ(r.out, "wrote p.pdf (pedigree for @I2@)\n");
  r = s.run({"vault", "report", "pedigree", "Bernd Weber", "q.pdf"});
  EXPECT_EQ(r.out, "wrote q.pdf (pedigree for @I2@)\n");
  // A bare xref without its at-signs is not matched as an xref or as a name, and the refused run
  // must create no file.
  expect_failure(s.run({"vault", "report", "pedigree", "I2", "r.pdf"}), "no such person: I2", kVaultLine);
  EXPECT_FALSE(fs::exists(s.root() / "r.pdf"));
}

TEST(E2eReport, RefusedRequests) {
  Scratch s;
  s.copy_vault(fixture_vault("reports"));
  fs::create_directory(s.root() / "folder");
  // Kept so that after all refused runs the vault note and the counters can be shown byte for byte
  // unchanged.
  const std::string note = read_whole(s.root() / "vault" / "Persons" / "I1.md");
  const std::string counters = read_whole(s.root() / "vault" / "counters.toml");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"Pedigree", "@I1@", "x.pdf"}, "unknown report id: Pedigree (see usage)"},
      {{"chart", "nobody", "x.pdf"}, "unknown report id: chart (see usage)"},
      {{"fan", "Nobody Weber", "x.pdf"}, "no such person: Nobody Weber"},
      {{"fan", "Clara Weber", "x.pdf"}, "\"Clara Weber\" is ambiguous \xE2\x80\x94 use the @xref@"},
      {{"fan", "@I3@", "missing/x.pdf"}, platform::describe(platform::os_error_from_errno(ENOENT))},
      {{"fan", "@I3@", "folder"}, platform::describe(platform::os_error_from_errno(EISDIR))},
      {{"summary", "@I1@", "vault/Persons/I1.md"},
       "refusing to write vault/Persons/I1.md: it is a note or file of the vault"},
      {{"summary", "@I1@", "vault/counters.toml"},
       "refusing to write vault/counters.toml: it is a note or file of the vault"},
      {{"summary", "@I1@", "vault/Persons/New.md"},
       "refusing to write vault/Persons/New.md: it is a note or file of the vault"},
  };
  // Every case runs in the same scratch folder, so the checks after the loop cover leftovers from
  // all refusals together.
  for (const Case& c : cases) {
    std::vector<std::string> args = {"vault", "report"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    expect_failure(s.run(args), c.message, kVaultLine);
  }
  EXPECT_FALSE(fs::exists(s.root() / "x.pdf"));
  // The case that targets "folder" must neither replace the directory nor write a file inside it.
  EXPECT_TRUE(fs::is_directory(s.root() / "folder"));
  EXPECT_TRUE(fs::is_empty(s.root() / "folder"));
  EXPECT_EQ(read_whole(s.root() / "vault" / "Persons" / "I1.md"), note);
  EXPECT_EQ(read_whole(s.root() / "vault" / "counters.toml"), counters);
  // A note path that does not exist yet inside the vault is refused too, not only existing vault
  // files.
  EXPECT_FALSE(fs::exists(s.root() / "vault" / "Persons" / "New.md"));
  // Nothing but the fixture's files and the folder: no temporary files left behind.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(s.root())) left.push_back(e.path().filename().string());
  std::ranges::sort(left);
  // ".stdout" and ".stderr" are Scratch::run's capture files and "home" comes from the Scratch
  // constructor; any other name would be a file left by a refused write.
  EXPECT_EQ(left, (std::vector<std::string>{".stderr", ".stdout", "folder", "home", "vault"}));
}

TEST(E2eReport, ExistingFileIsReplacedWhole) {
  Scratch s;
  s.copy_vault(fixture_vault("reports"));
  // 1 << 20 = 1048576 bytes of 'x'. A report overwritten in place without truncation would keep a
  // tail of x's, which the "xxxx" search below would find.
  std::ofstream(s.root() / "r.pdf") << std::string(1 << 20, 'x');
  EXPECT_EQ(s.run({"vault", "report", "ahnentafel", "@I3@", "r.pdf"}).exit_code, 0);
  const std::string bytes = read_whole(s.root() / "r.pdf");
  EXPECT_TRUE(bytes.starts_with("%PDF-"));
  EXPECT_EQ(bytes.find("xxxx"), std::string::npos);
}

TEST(E2eReport, LivingPersonsAreStubsUnlessTheSettingsSayOtherwise) {
  Scratch s;
  s.copy_vault(fixture_vault("reports"));
  // Chosen by the real name, shown as a stub.
  RunResult r = s.run({"vault", "report", "summary", "Lena Weber", "lena.pdf"});
  EXPECT_EQ(r.out, "wrote lena.pdf (summary for @I5@)\n");
  std::string text = pdf_text(s, s.root() / "lena.pdf");
  EXPECT_NE(text.find("Living"), std::string::npos) << text;
  EXPECT_EQ(text.find("Lena"), std::string::npos) << text;
  EXPECT_EQ(text.find("2001"), std::string::npos) << text;

  fs::create_directories(s.home() / "wendmark-family");
  // HOME and XDG_CONFIG_HOME both point at s.home(), so this is the settings file the program
  // reads on the next run.
  std::ofstream(s.home() / "wendmark-family" / "config.toml") << "anonymize_living_on_export = false\n";
  r = s.run({"vault", "report", "register", "@I3@", "register.pdf"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  text = pdf_text(s, s.root() / "register.pdf");
  EXPECT_NE(text.find("Lena Weber"), std::string::npos) << text;
}

// The summary of a person whose surname is in Chinese characters and whose
// birth note has line breaks and a tab.
TEST(E2eReport, EveryCharacterIsDrawn) {
  Scratch s;
  const fs::path vault = s.copy_vault(fixture_vault("reports"));
  // The first page of the summary of a person of that surname, in grey levels.
  auto summary_page = [&](std::string_view surname, const std::string& pdf) {
    // Rewrites @I6@'s note on each call, so the second call replaces the surname and the two PDFs
    // differ only there.
    std::ofstream(vault / "Persons" / "I6.md")
        << "---\ntype: person\ngedcom_id: \"@I6@\"\ngiven: Otto\nsurname: " << surname
        << "\nborn: 1875\nborn_note: \"First line.\\n\\nSecond line.\\r\\nThird\\tline.\"\ndied: 1944\n---\n";
    const RunResult r = s.run({"vault", "report", "summary", "@I6@", pdf});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // Renders only page 1 at 40 dpi in grey to "page-1.pgm". The next call overwrites that file,
    // which is why its bytes are read and returned at once.
    tool_output(s, "pdftoppm",
                {"-r", "40", "-gray", "-f", "1", "-l", "1", (s.root() / pdf).string(), (s.root() / "page").string()});
    return read_whole(s.root() / "page-1.pgm");
  };
  const std::string page = summary_page("\u5c0f\u6797", "cjk.pdf");

  // The note's breaks are blanks: its words stand on one line.
  const std::string text = pdf_text(s, s.root() / "cjk.pdf");
  EXPECT_NE(text.find("Otto \u5c0f\u6797"), std::string::npos) << text;
  // " +" lets the blank break between the first two sentences become one or more spaces, while
  // \r\n and the tab must each become a single space.
  static const std::regex note_line("Born: 1875 \xE2\x80\x94 First line\\. +Second line\\. Third line\\.\n");
  EXPECT_TRUE(std::regex_search(text, note_line)) << text;

  // An installed face with the characters is embedded beside the two report faces.
  const std::string fonts = tool_output(s, "pdffonts", {(s.root() / "cjk.pdf").string()});
  std::size_t embedded = 0;
  // pdffonts prints yes/yes/yes for a face that is embedded, subset and has a Unicode map; each
  // such row is counted once.
  for (std::size_t at = fonts.find(" yes yes yes "); at != std::string::npos;
       at = fonts.find(" yes yes yes ", at + 1)) {
    ++embedded;
  }
  EXPECT_EQ(embedded, 3u) << fonts;

  // The page is not the page of two characters that no face has, drawn as boxes.
  EXPECT_NE(page, summary_page("\u0378\u0378", "boxes.pdf"));
}

}  // namespace
}  // namespace zr::e2e
