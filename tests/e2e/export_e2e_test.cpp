// The `export` command run end to end: the console line, the file, the exit
// codes, the output paths it refuses, the living-persons switch, and the
// files read back by an independent GEDCOM reader.
#include <regex>
#include <set>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "e2e/run_binary.h"
#include "support/child_process.h"
#include "support/gedcom_lines.h"

namespace zr::e2e {
namespace {

constexpr std::string_view kHeader =
    "0 HEAD\n1 SOUR WendmarkFamily\n2 VERS 0.11.0\n2 NAME Wendmark Family\n"
    "1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n";

constexpr std::string_view kGedcomVaultLine = "vault: vault (9 persons, 5 families, 3 sources)\n";

fs::path example_vault() { return fs::path(ZR_SOURCE_DIR) / "examples" / "vault"; }

// An exported file, each of its lines checked to be UTF-8.
std::string read_export(const fs::path& path) { return testing::utf8_lines_checked(read_whole(path)); }

// The lines of a file, each with its line feed.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = text.find('\n', pos);
    lines.push_back(text.substr(pos, end - pos));
    pos = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The record starting with `first_line`, up to the next level-0 line.
std::string record(const std::string& file, std::string_view first_line) {
  const std::size_t begin = file.find(std::string(first_line) + "\n");
  if (begin == std::string::npos) return "";
  const std::size_t end = file.find("\n0 ", begin);
  return file.substr(begin, end + 1 - begin);
}

void write_settings(const Scratch& s, std::string_view text) {
  fs::create_directories(s.home() / "wendmark-family");
  std::ofstream(s.home() / "wendmark-family" / "config.toml") << text;
}

TEST(E2eExport, WritesTheFileAndSaysSo) {
  Scratch s;
  const fs::path vault = s.copy_vault(example_vault());
  const auto before = snapshot(vault);
  const RunResult r = s.run({"vault", "export", "tree.ged"});
  EXPECT_EQ(r.out, "exported tree.ged (gedcom)\n");
  EXPECT_EQ(r.err, "vault: vault (14 persons, 4 families, 3 sources)\n");
  EXPECT_EQ(r.exit_code, 0);
  const std::string file = read_export(s.root() / "tree.ged");
  EXPECT_TRUE(file.starts_with(kHeader));
  EXPECT_TRUE(file.ends_with("\n0 TRLR\n"));
  EXPECT_EQ(snapshot(vault), before);  // the vault is only read

  // Any extension, or none, gets the same GEDCOM text; the line names the
  // path as written.
  fs::create_directories(s.root() / "out");
  for (const std::string path : {"out/TREE.GeD", "out/tree.txt", "out/tree", "out/.hidden", "./out/x."}) {
    const RunResult other = s.run({"vault", "export", path});
    EXPECT_EQ(other.out, "exported " + path + " (gedcom)\n");
    EXPECT_EQ(other.exit_code, 0);
    EXPECT_EQ(read_export(s.root() / path), file) << path;
  }
}

TEST(E2eExport, ReplacesAnExistingFileWhole) {
  Scratch s;
  s.copy_vault(fixture_vault("family"));
  std::ofstream(s.root() / "tree.ged") << std::string(100000, 'x');
  const RunResult r = s.run({"vault", "export", "tree.ged"});
  EXPECT_EQ(r.exit_code, 0);
  const std::string file = read_export(s.root() / "tree.ged");
  EXPECT_TRUE(file.starts_with(kHeader));
  EXPECT_EQ(file.find('x' + std::string(10, 'x')), std::string::npos);
  // No temporary file is left beside it.
  for (const auto& entry : fs::directory_iterator(s.root())) {
    EXPECT_FALSE(entry.path().extension() == ".tmp") << entry.path();
  }
}

TEST(E2eExport, FailedWritesGoToTheErrorPath) {
  Scratch s;
  const fs::path vault = s.copy_vault(fixture_vault("family"));
  const std::string summary = "vault: vault (9 persons, 2 families, 1 sources)\n";
  expect_failure(s.run({"vault", "export", "missing/tree.ged"}), "No such file or directory (os error 2)", summary);
  EXPECT_FALSE(fs::exists(s.root() / "missing"));

  fs::create_directories(s.root() / "folder");
  expect_failure(s.run({"vault", "export", "folder"}), "Is a directory (os error 21)", summary);
  EXPECT_TRUE(fs::is_directory(s.root() / "folder"));

  // A note of the vault, or one of its own files, is never written.
  const auto before = snapshot(vault);
  for (const std::string path : {"vault/Persons/I1.md", "vault/Persons/New.md", "vault/counters.toml",
                                 "vault/calendar.toml", "vault/places.json"}) {
    expect_failure(s.run({"vault", "export", path}),
                   "refusing to write " + path + ": it is a note or file of the vault", summary);
  }
  EXPECT_EQ(snapshot(vault), before);
}

TEST(E2eExport, LivingPersonsFollowTheSetting) {
  const std::string living_stub = "0 @I6@ INDI\n1 NAME Living //\n2 GIVN Living\n1 SEX F\n1 FAMC @F3@\n";
  struct Case {
    const char* settings;  // none: no settings file
    bool anonymised;
  };
  const Case cases[] = {
      {nullptr, true},
      {"anonymize_living_on_export = true\n", true},
      {"anonymize_living_on_export = false\n", false},
      {"anonymize_living_on_export = \"no\"\n", true},  // a rejected file gives the defaults
  };
  for (const Case& c : cases) {
    Scratch s;
    s.copy_vault(fixture_vault("gedcom"));
    if (c.settings != nullptr) write_settings(s, c.settings);
    const RunResult r = s.run({"vault", "export", "tree.ged"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string file = read_export(s.root() / "tree.ged");
    const std::string lena = record(file, "0 @I6@ INDI");
    const std::string karl = record(file, "0 @I3@ INDI");
    const std::string karl_links = karl.substr(karl.find("1 FAMC"));
    const std::string family = record(file, "0 @F4@ FAM");
    if (c.anonymised) {
      // The stub keeps its family link, without the child kind.
      EXPECT_EQ(lena, living_stub) << c.settings;
      // A relation to a living person is gone, the others stay.
      EXPECT_EQ(karl_links, "1 FAMC @F1@\n1 FAMS @F3@\n1 FAMS @F4@\n1 ASSO @I1@\n2 RELA son\n") << c.settings;
      // A family with a living partner keeps only its members.
      EXPECT_EQ(family, "0 @F4@ FAM\n1 HUSB @I3@\n1 WIFE @I8@\n") << c.settings;
      EXPECT_EQ(file.find("Lena"), std::string::npos);
      EXPECT_EQ(file.find("_private"), std::string::npos);
    } else {
      EXPECT_EQ(lena,
                "0 @I6@ INDI\n1 NAME Lena /Weber/\n2 GIVN Lena\n2 SURN Weber\n1 SEX F\n"
                "1 BIRT\n2 DATE 1990-04-01\n2 PLAC Linz, Upper Austria, Austria\n3 MAP\n4 LATI N48.3069\n"
                "4 LONG E14.2858\n1 OCCU Engineer\n1 NOTE Lives in Vienna.\n1 _private keep out\n"
                "1 FAMC @F3@\n2 PEDI adopted\n1 ASSO @I1@\n2 RELA cousin\n")
          << c.settings;
      EXPECT_EQ(karl_links,
                "1 FAMC @F1@\n1 FAMS @F3@\n1 FAMS @F4@\n1 ASSO @I6@\n2 RELA guardian\n1 ASSO @I1@\n2 RELA son\n");
      EXPECT_EQ(family,
                "0 @F4@ FAM\n1 HUSB @I3@\n1 WIFE @I8@\n1 MARR\n2 DATE 2019\n2 PLAC Linz, Upper Austria, Austria\n"
                "3 MAP\n4 LATI N48.3069\n4 LONG E14.2858\n");
    }
  }
}

// A union with a living partner, in the first slot of the family or the
// second, shows neither its marriage nor its note: not in the export, not in
// a report. With both partners dead it shows both.
TEST(E2eExport, ALivingPartnerInEitherSlotHidesTheUnion) {
  struct Case {
    const char* living;   // "1" or "2"; none: both dead
    const char* subject;  // whose family sheet is made: a dead partner when there is one
  };
  const Case cases[] = {{"1", "@I2@"}, {"2", "@I1@"}, {nullptr, "@I1@"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.living ? c.living : "none");
    Scratch s;
    const fs::path persons = s.root() / "vault" / "Persons";
    fs::create_directories(persons);
    for (const std::string n : {"1", "2"}) {
      std::ofstream note(persons / ("I" + n + ".md"));
      note << "---\ntype: person\ngedcom_id: \"@I" << n << "@\"\ngiven: " << (n == "1" ? "Paul" : "Rosa")
           << "\nsurname: Kern\nsex: " << (n == "1" ? "male" : "female") << "\n";
      note << (c.living && n == c.living ? "born: 1960\n" : "born: 1950\ndied: 2010\n");
      if (n == "1")
        note << "marriages:\n  - spouse: \"[[I2]]\"\n    married: 1985\n    married_place: Trieste\n"
                "    note: Eloped\n";
      note << "---\n";
    }
    const RunResult exported = s.run({"vault", "export", "tree.ged"});
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    const std::string file = read_export(s.root() / "tree.ged");
    const std::string family = record(file, "0 @F1@ FAM");
    const RunResult report = s.run({"vault", "report", "family_sheet", c.subject, "sheet.pdf"});
    ASSERT_EQ(report.exit_code, 0) << report.err;
    const std::string sheet = pdf_text(s, s.root() / "sheet.pdf");
    if (c.living) {
      EXPECT_EQ(family, "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n");
      for (const char* hidden : {"1985", "Trieste", "Eloped"})
        EXPECT_EQ(file.find(hidden), std::string::npos) << hidden;
      EXPECT_EQ(sheet.find("married"), std::string::npos) << sheet;
      EXPECT_EQ(sheet.find("Trieste"), std::string::npos) << sheet;
    } else {
      EXPECT_EQ(family, "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1985\n2 PLAC Trieste\n1 NOTE Eloped\n");
      EXPECT_NE(sheet.find("married 1985 Trieste"), std::string::npos) << sheet;
    }
  }
}

// The vault holds a record of every kind and the faults the writer mends:
// identities that are no valid pointers (a blank in a person's identity, a
// source known by its file stem), line breaks in a free-text citation and a
// custom value, a citation of a source the vault lacks, and a place at -0.0.
TEST(E2eExport, RecordsOfEveryKind) {
  Scratch s;
  s.copy_vault(fixture_vault("gedcom"));
  const RunResult r = s.run({"vault", "export", "tree.ged"});
  EXPECT_EQ(r.err, kGedcomVaultLine);
  ASSERT_EQ(r.exit_code, 0);
  const std::string file = read_export(s.root() / "tree.ged");
  EXPECT_EQ(file, read_whole(fs::path(ZR_TESTS_DIR) / "e2e" / "expected" / "every_kind.ged"));
}

// The place index joins places.json and the place notes: a note overrides the
// file's entry for its id, the file's other entries stay.
TEST(E2eExport, PlaceNotesOverrideTheFileOfPlaces) {
  Scratch s;
  const fs::path vault = s.root() / "vault";
  fs::create_directories(vault / "Persons");
  fs::create_directories(vault / "Places");
  std::ofstream(vault / "places.json") << R"({"entries": {
    "L1": {"raw_first_seen": "Altdorf", "coord": {"lat": 50.5, "lon": 8.5, "source": "geonames"}},
    "L2": {"raw_first_seen": "Bremen", "coord": {"lat": 53.25, "lon": 8.75, "source": "geonames"}}}})";
  std::ofstream(vault / "Places" / "L1.md") << "---\ntype: place\nid: L1\nname: Altdorf\nlat: 46.75\nlon: 7.25\n---\n";
  std::ofstream(vault / "Persons" / "I1.md")
      << "---\ntype: person\ngedcom_id: \"@I1@\"\ngiven: Anna\nsurname: Roth\nsex: female\nborn: 1850\n"
         "birthplace: \"[[L1|Altdorf]]\"\ndied: 1900\ndeathplace: \"[[L2|Bremen]]\"\n---\n";
  const RunResult r = s.run({"vault", "export", "tree.ged"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string person = record(read_export(s.root() / "tree.ged"), "0 @I1@ INDI");
  EXPECT_NE(person.find("2 PLAC Altdorf\n3 MAP\n4 LATI N46.75\n4 LONG E7.25\n"), std::string::npos) << person;
  EXPECT_NE(person.find("2 PLAC Bremen\n3 MAP\n4 LATI N53.25\n4 LONG E8.75\n"), std::string::npos) << person;
}

// A census that two persons record, each naming the other, citing one
// source by its note's name and by its identity: the two accounts differ as
// written, so each person's record keeps its census.
TEST(E2eExport, SharedEventCitingASourceTwoWaysStaysWithBothPersons) {
  Scratch s;
  const fs::path vault = s.root() / "vault";
  fs::create_directories(vault / "Persons");
  fs::create_directories(vault / "Sources");
  std::ofstream(vault / "Sources" / "Parish Book.md") << "---\ntype: source\ngedcom_id: S1\ntitle: Parish Book\n---\n";
  auto census = [&](std::string_view id, std::string_view other, std::string_view source) {
    std::ofstream(vault / "Persons" / fmt::format("{}.md", id)) << fmt::format(
        "---\ntype: person\ngedcom_id: \"@{}@\"\nevents:\n  - kind: census\n    date: \"1900\"\n"
        "    with: [\"[[{}]]\"]\n    sources: [{{source: \"{}\"}}]\n---\n",
        id, other, source);
  };
  census("I1", "I2", "[[Parish Book]]");
  census("I2", "I1", "S1");
  const RunResult r = s.run({"vault", "export", "tree.ged"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string file = read_export(s.root() / "tree.ged");
  for (const std::string_view id : {"@I1@", "@I2@"}) {
    const std::string person = record(file, fmt::format("0 {} INDI", id));
    EXPECT_NE(person.find("1 CENS\n2 DATE 1900\n"), std::string::npos) << person;
  }
  std::size_t census_lines = 0;
  for (const std::string& line : lines_of(file)) census_lines += line.starts_with("1 CENS");
  EXPECT_EQ(census_lines, 2u) << file;
}

// Every complaint of the independent reader about the file, without line numbers.
std::multiset<std::string> complaints(const Scratch& s, const fs::path& file) {
  testing::ProgramRun run;
  run.program = "/usr/bin/perl";
  run.args = {(fs::path(ZR_TESTS_DIR) / "e2e" / "validate_gedcom.pl").string(), file.string()};
  run.stdout_path = (s.root() / "complaints.txt").string();
  run.stderr_path = run.stdout_path;
  const testing::ChildOutcome outcome = testing::run_program(run);
  const std::string text = read_whole(run.stdout_path);
  EXPECT_EQ(outcome, testing::ChildOutcome::exited(0)) << text;
  std::multiset<std::string> found;
  static const std::regex numbered("^[0-9]+: ");
  for (const std::string& line : lines_of(text)) found.insert(std::regex_replace(line, numbered, ""));
  return found;
}

TEST(E2eExport, AnIndependentReaderFindsOnlyWhatTheFormatRulesOfTheFileCause) {
  Scratch s;
  s.copy_vault(example_vault(), "example");
  s.copy_vault(fixture_vault("gedcom"), "every-kind");
  ASSERT_EQ(s.run({"example", "export", "example.ged"}).exit_code, 0);
  ASSERT_EQ(s.run({"every-kind", "export", "every-kind.ged"}).exit_code, 0);
  read_export(s.root() / "example.ged");
  read_export(s.root() / "every-kind.ged");

  // The file names no submitter.
  const std::string no_submitter = "HEAD has 0 SUBMs - minimum is 1";
  EXPECT_EQ(complaints(s, s.root() / "example.ged"), (std::multiset<std::string>{no_submitter}));

  const std::string fam_items =
      "Valid sub-items are ANUL, CENS, CHAN, CHIL, DIV, DIVF, ENGA, EVEN, HUSB, MARB, MARC, MARL, MARR, MARS, NCHI, "
      "NOTE, OBJE, REFN, RESI, RESN, RIN, SLGS, SOUR, SUBM, WIFE";
  const std::string free_citation_items = "Valid sub-items are CONC, CONT, NOTE, OBJE, QUAY, TEXT";
  EXPECT_EQ(complaints(s, s.root() / "every-kind.ged"),
            (std::multiset<std::string>{
                no_submitter,
                // A death known only as a fact is "DEAT Y".
                "DEAT: DEAT Can't contain a value (Y)",
                // An event's value stands on its tag line.
                "CENS: CENS Can't contain a value (household of four)",
                // A citation names its page, also when it names its source in words.
                "PAGE is not a sub-item of SOUR",
                "PAGE is not a sub-item of SOUR",
                free_citation_items,
                // A separation of a family is written SEP.
                "SEP is not a sub-item of FAM",
                "SEP is not a sub-item of FAM",
                fam_items,
                // Media links name the file only.
                "FILE has 0 FORMs - minimum is 1",
                "FILE has 0 FORMs - minimum is 1",
                "FILE has 0 FORMs - minimum is 1",
            }));
}

}  // namespace
}  // namespace zr::e2e
