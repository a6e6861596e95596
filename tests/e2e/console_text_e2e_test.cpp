// Whatever the notes, their file names, the vault's name and the arguments
// hold, the program prints no control character but its own line ends:
// nothing from a vault can move the cursor, set the terminal's title, forge a
// line or turn the rest of a line around.
#include <fstream>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "e2e/run_binary.h"

namespace zr::e2e {
namespace {

#define FFFD "\xEF\xBF\xBD"

// A double-quoted YAML scalar holding `raw` byte for byte.
std::string yaml_quoted(std::string_view raw) {
  std::string out = "\"";
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const auto b = static_cast<unsigned char>(raw[i]);
    if (b < 0x20 || b == 0x7F) {
      out += fmt::format("\\x{:02X}", b);
    } else if (raw.substr(i, 2) == "\xE2\x80" && i + 2 < raw.size() && (raw[i + 2] == '\xA8' || raw[i + 2] == '\xA9')) {
      out += raw[i + 2] == '\xA8' ? "\\L" : "\\P";  // YAML reads the separators as line breaks
      i += 2;
    } else if (b == 0xC2 && i + 1 < raw.size() && static_cast<unsigned char>(raw[i + 1]) < 0xA0) {
      out += fmt::format("\\u00{:02X}", static_cast<unsigned char>(raw[++i]));  // YAML takes C1 only escaped
    } else {
      if (b == '"' || b == '\\') out += '\\';
      out += raw[i];
    }
  }
  return out + "\"";
}

// The first control character of `bytes` other than LF and tab, with its
// offset; empty when there is none.
std::string first_control(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    const bool c0 = b < 0x20 && b != '\n' && b != '\t';
    const bool c1 = b == 0xC2 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(bytes[i + 1]) <= 0x9F;
    const std::string_view next = bytes.substr(i, 3);
    const bool bidi = next.size() == 3 && b == 0xE2 &&
                      ((next[1] == '\x80' && next[2] >= '\xA8' && next[2] <= '\xAE') ||
                       (next[1] == '\x81' && next[2] >= '\xA6' && next[2] <= '\xA9'));
    if (c0 || b == 0x7F || c1 || bidi) return fmt::format("byte {:#04x} at {} in:\n{}", b, i, bytes);
  }
  return "";
}

TEST(E2eConsoleText, NoControlCharacterFromTheVaultReachesTheTerminal) {
  struct Case {
    std::string_view what;
    std::string_view raw;
    std::string_view shown;
  };
  const Case cases[] = {
      {"colour, title and bell", "\x1b[31mRED\x1b]0;pwned\a", FFFD "[31mRED" FFFD "]0;pwned" FFFD},
      {"a forged line", "\r\n0 @X@ INDI", " 0 @X@ INDI"},
      {"lone line breaks", "\rCR\nLF", " CR LF"},
      {"C1 controls",
       "\xC2\x9B"
       "2J\xC2\x85"
       "NEL\xC2\x90",
       FFFD "2J" FFFD "NEL" FFFD},
      {"DEL and a vertical tab",
       "\x7F"
       "DEL\x0B"
       "VT",
       FFFD "DEL" FFFD "VT"},
      {"a right-to-left override",
       "\xE2\x80\xAE"
       "RLO",
       FFFD "RLO"},
      {"embeddings and isolates",
       "\xE2\x80\xAA"
       "LRE\xE2\x81\xA7"
       "RLI\xE2\x81\xA9",
       FFFD "LRE" FFFD "RLI" FFFD},
      {"line and paragraph separators",
       "\xE2\x80\xA8"
       "LS\xE2\x80\xA9"
       "PS",
       FFFD "LS" FFFD "PS"},
  };
  // One vault holds every case, and the arguments carry them all at once.
  // The vault's own name has the colour, title and bell: the summary line of
  // every command shows it.
  Scratch s;
  const std::string vault = "vault" + std::string(cases[0].raw);
  const std::string vault_line =
      "vault: vault" + std::string(cases[0].shown) + " (16 persons, 0 families, 0 sources)\n";
  const fs::path persons = s.root() / vault / "Persons";
  fs::create_directories(persons);
  std::string all_raw;
  std::string all_shown;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const std::string raw(cases[k].raw);
    all_raw += raw;
    all_shown += cases[k].shown;
    // A death before the birth makes `validate` name each person.
    std::ofstream(persons / fmt::format("I{}.md", k))
        << "---\ntype: person\ngedcom_id: \"@I" << k << "@\"\ngiven: " << yaml_quoted("Ann" + raw)
        << "\nsurname: " << yaml_quoted("Doe" + raw) << "\nborn: 1800\ndied: 1790\n---\n";
    std::ofstream(persons / fmt::format("J{}.md", k))
        << "---\ntype: person\ngedcom_id: " << yaml_quoted(fmt::format("@J{}", k) + raw + "@")
        << "\ngiven: Bob\nborn: 1800\ndied: 1790\n---\n";  // no surname: stats lists eight
    std::ofstream(persons / fmt::format("N{}{}.md", k, raw)) << "---\ntype: person\ngedcom_id: [\n---\n";  // unreadable
  }

  const RunResult stats = s.run({vault, "stats"});
  EXPECT_EQ(stats.exit_code, 0) << stats.err;
  const RunResult validate = s.run({vault, "validate"});
  EXPECT_EQ(validate.exit_code, 1) << validate.err;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].what);
    const std::string shown(cases[k].shown);
    EXPECT_NE(stats.out.find("surname:      Doe" + shown +
                             " \xC3\x97"
                             "1\n"),
              std::string::npos)
        << stats.out;
    EXPECT_NE(validate.out.find(fmt::format("(@J{}", k) + shown + "@)"), std::string::npos) << validate.out;
    EXPECT_NE(validate.out.find(fmt::format("Persons/N{}", k) + shown + ".md"), std::string::npos) << validate.out;
  }

  const std::string ged = "tree" + all_raw + ".ged";
  const RunResult exported = s.run({vault, "export", ged});
  EXPECT_EQ(exported.out, "exported tree" + all_shown + ".ged (gedcom)\n");
  EXPECT_TRUE(fs::exists(s.root() / ged));  // the file has the name asked for

  const std::string pdf = "chart" + all_raw + ".pdf";
  const RunResult report = s.run({vault, "report", "pedigree", "@J0" + std::string(cases[0].raw) + "@", pdf});
  EXPECT_EQ(report.out, "wrote chart" + all_shown + ".pdf (pedigree for @J0" + std::string(cases[0].shown) + "@)\n");
  EXPECT_TRUE(fs::exists(s.root() / pdf));

  // Arguments echoed in errors.
  const RunResult unknown_person = s.run({vault, "report", "pedigree", "Ann" + all_raw, "x.pdf"});
  EXPECT_NE(unknown_person.err.find("error: no such person: Ann" + all_shown + "\n"), std::string::npos);
  const RunResult unknown_command = s.run({vault, "stat" + all_raw});
  EXPECT_NE(unknown_command.err.find("error: unknown or malformed command: stat" + all_shown + "\n"),
            std::string::npos);
  const RunResult no_vault = s.run({"vault" + all_raw, "stats"});
  EXPECT_NE(no_vault.err.find("error: vault not found: vault" + all_shown + "\n"), std::string::npos);

  for (const RunResult* r : {&stats, &validate, &exported, &report, &unknown_person, &unknown_command}) {
    EXPECT_TRUE(r->err.starts_with(vault_line)) << r->err;
  }
  for (const RunResult* r : {&stats, &validate, &exported, &report, &unknown_person, &unknown_command, &no_vault}) {
    EXPECT_EQ(first_control(r->out), "");
    EXPECT_EQ(first_control(r->err), "");
  }
}

#undef FFFD

}  // namespace
}  // namespace zr::e2e
