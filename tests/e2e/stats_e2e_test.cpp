// The program run end to end on small vaults: start-up, the error path and
// the `stats` command.
#include <gtest/gtest.h>

#include "e2e/run_binary.h"

namespace zr::e2e {
namespace {

// Expected standard output of `stats` on the family fixture: four count lines, then the mean
// lifespan, the year range and one line per surname. The surname lines run from most to fewest
// holders, and surnames that differ only in case are counted apart.
constexpr std::string_view kFamilyStats =
    "persons:      8\n"
    "families:     2\n"
    "with birth:   7\n"
    "with death:   6\n"
    "mean lifespan: 57.8 years\n"
    "year range:   1760\xe2\x80\x93"
    "1910\n"
    "surname:      Weber \xc3\x97"
    "3\n"
    "surname:      Brandt \xc3\x97"
    "2\n"
    "surname:      Keller \xc3\x97"
    "1\n"
    "surname:      weber \xc3\x97"
    "1\n";

// The vault line goes to standard error, not standard output, and names the vault as given on the
// command line.
constexpr std::string_view kFamilySummary = "vault: vault (9 persons, 2 families, 1 sources)\n";

TEST(E2eStats, FamilyVault) {
  Scratch s;
  s.copy_vault(fixture_vault("family"));
  const RunResult r = s.run({"vault", "stats"});
  EXPECT_EQ(r.out, kFamilyStats);
  EXPECT_EQ(r.err, kFamilySummary);
  EXPECT_EQ(r.exit_code, 0);
}

TEST(E2eStats, SummaryNamesTheVaultAsWritten) {
  Scratch s;
  s.copy_vault(fixture_vault("family"));
  // The path is passed with a leading "./" and a trailing slash, and the vault line repeats it
  // unchanged.
  const RunResult r = s.run({"./vault/", "stats"});
  EXPECT_EQ(r.err, "vault: ./vault/ (9 persons, 2 families, 1 sources)\n");
  EXPECT_EQ(r.exit_code, 0);
}

TEST(E2eStats, VaultWithoutNotesPrintsTheFourCounts) {
  Scratch s;
  // A bare folder with no notes at all is still accepted as a vault.
  fs::create_directories(s.root() / "empty");
  const RunResult r = s.run({"empty", "stats"});
  // With nothing to average or range over, the lifespan, year range and surname lines are absent
  // rather than printed with zeros.
  EXPECT_EQ(r.out, "persons:      0\nfamilies:     0\nwith birth:   0\nwith death:   0\n");
  EXPECT_EQ(r.err, "vault: empty (0 persons, 0 families, 0 sources)\n");
  EXPECT_EQ(r.exit_code, 0);
  // Running `stats` creates no counters file where none existed.
  EXPECT_FALSE(fs::exists(s.root() / "empty" / "counters.toml"));
}

TEST(E2eStats, FaultyCalendarIsPassedOverSilently) {
  const std::string_view calendars[] = {
      "[[month]]\nname = \"Frost\"\ndays = 0\n",              // a month of 0 days
      "[[day]]\nname = \"Midwinter\"\nmonth = 1\nday = 1\n",  // named day without months
      "[[month]]\nname = \"  \"\ndays = 30\n",                // blank name
      "[[month]]\nname = \"Frost\"\ndays = 30\n[[day]]\nname = \"X\"\nmonth = 2\nday = 1\n",
      "[[month]]\nname = \"Frost\"\ndays = 30\n[[day]]\nname = \"X\"\nmonth = 0\nday = 1\n",
      "[[month]]\nname = \"Frost\"\ndays = 30\n[[day]]\nname = \"X\"\nmonth = 1\nday = 0\n",
      "[[month]]\nname = \"Frost\"\ndays = 30\n[[day]]\nname = \"X\"\nmonth = 1\nday = 31\n",
      "[[era]]\nname = \"\"\nstart = 1\n",  // blank era name
      "month = [",                          // not TOML
      "",                                   // valid: empty calendar
  };
  // Each calendar gets a fresh scratch vault, so a file written for one case cannot leak into the
  // next.
  for (std::string_view calendar : calendars) {
    Scratch s;
    const fs::path vault = s.copy_vault(fixture_vault("family"));
    // The file is truncated and rewritten, so the last case leaves an empty calendar. The output
    // must not change in any case, whether the calendar is broken or valid.
    std::ofstream(vault / "calendar.toml", std::ios::trunc) << calendar;
    const RunResult r = s.run({"vault", "stats"});
    EXPECT_EQ(r.out, kFamilyStats) << calendar;
    EXPECT_EQ(r.err, kFamilySummary) << calendar;
    EXPECT_EQ(r.exit_code, 0) << calendar;
  }
}

// A key of 40,000 dotted parts would take the parser 40,000 levels down.
TEST(E2eStats, DeepTomlFilesArePassedOverAndKeptAsTheyAre) {
  std::string deep;
  // 40,000 repetitions of "a." followed by the final "a" give a key of 40,001 dotted parts.
  for (int i = 0; i < 40000; ++i) deep += "a.";
  deep += "a = 1\n";
  Scratch s;
  const fs::path vault = s.copy_vault(fixture_vault("family"));
  std::ofstream(vault / "calendar.toml", std::ios::binary) << deep;
  // The counters file opens with a readable line and then carries the deep key. It must come back
  // byte for byte, so the run never rewrites a counters file it could not parse.
  std::ofstream(vault / "counters.toml", std::ios::binary) << "person = 1\n" << deep;
  const RunResult r = s.run({"vault", "stats"});
  EXPECT_EQ(r.out, kFamilyStats);
  EXPECT_EQ(r.err, kFamilySummary);
  // The outcome is attached to a failure so that a crash is reported, not only a wrong exit code.
  EXPECT_EQ(r.exit_code, 0) << r.outcome;
  EXPECT_EQ(read_whole(vault / "counters.toml"), "person = 1\n" + deep);
}

TEST(E2eStats, ExampleVaultFiguresAndVaultLeftUnchanged) {
  Scratch s;
  const fs::path vault = s.copy_vault(fs::path(ZR_SOURCE_DIR) / "examples" / "vault");
  // The counters text and a snapshot of the whole vault are taken before the run, to be compared
  // after it.
  const std::string counters = read_whole(vault / "counters.toml");
  const auto before = snapshot(vault);
  const RunResult r = s.run({"vault", "stats"});
  EXPECT_EQ(r.out,
            "persons:      13\n"
            "families:     4\n"
            "with birth:   13\n"
            "with death:   12\n"
            "mean lifespan: 58.3 years\n"
            "year range:   1820\xe2\x80\x93"
            "1962\n"
            "surname:      Weber \xc3\x97"
            "8\n"
            "surname:      Brandt \xc3\x97"
            "3\n"
            "surname:      Schmidt \xc3\x97"
            "2\n");
  EXPECT_EQ(r.err, "vault: vault (14 persons, 4 families, 3 sources)\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(read_whole(vault / "counters.toml"), counters);
  // No note, no settings file of the vault is touched, and nothing is added.
  EXPECT_EQ(snapshot(vault), before);
}

TEST(E2eCli, TooFewArguments) {
  // Three cases: no arguments, a vault alone, and a command alone. Each must fail with the same
  // message.
  const std::vector<std::string> cases[] = {{}, {"vault"}, {"stats"}};
  for (const auto& args : cases) {
    Scratch s;
    s.copy_vault(fixture_vault("family"));
    expect_failure(s.run(args), "missing <vault> <command>");
  }
}

TEST(E2eCli, VaultMustBeAnExistingFolder) {
  Scratch s;
  // A regular file, a symlink whose target does not exist, a missing name and the empty string
  // must all be refused as vaults.
  std::ofstream(s.root() / "note.md") << "---\ntype: person\ngedcom_id: I1\n---\n";
  fs::create_directory_symlink("missing-target", s.root() / "dangling");
  // The name is echoed in the message exactly as given, including the empty string.
  for (const std::string vault : {"nowhere", "note.md", "dangling", ""}) {
    expect_failure(s.run({vault, "stats"}), "vault not found: " + vault);
  }
}

TEST(E2eCli, LinkToAFolderIsAVault) {
  Scratch s;
  s.copy_vault(fixture_vault("family"));
  // The link target "vault" is relative, so it resolves to the copied vault beside the link.
  fs::create_directory_symlink("vault", s.root() / "linked");
  const RunResult r = s.run({"linked", "stats"});
  EXPECT_EQ(r.out, kFamilyStats);
  EXPECT_EQ(r.exit_code, 0);
}

TEST(E2eCli, UnknownOrMalformedCommandComesAfterTheVaultLine) {
  // The cases are an extra word, a wrong letter case, names the command line does not accept, a
  // command with arguments, and an empty command.
  const std::vector<std::string> cases[] = {
      {"stats", "extra"}, {"Stats"}, {"export"}, {"install-maps"}, {"report", "pedigree", "@I1@"}, {""},
  };
  for (const auto& tail : cases) {
    Scratch s;
    s.copy_vault(fixture_vault("family"));
    // Each tail follows the vault name. Only its first word, tail[0], is named in the error.
    std::vector<std::string> args{"vault"};
    args.insert(args.end(), tail.begin(), tail.end());
    // The family summary is expected ahead of the error, because the vault is loaded and reported
    // before the command is checked.
    expect_failure(s.run(args), "unknown or malformed command: " + tail[0], kFamilySummary);
  }
}

TEST(E2eCli, LoadErrorEndsTheRunWithoutVaultLine) {
  Scratch s;
  const fs::path vault = s.copy_vault(fixture_vault("family"));
  // The given name carries a single byte that is not valid UTF-8, which makes the whole note
  // unreadable.
  std::ofstream(vault / "Persons" / "I10.md", std::ios::binary)
      << "---\ntype: person\ngedcom_id: \"@I10@\"\ngiven: J\xfcrgen\n---\n";
  // No summary is passed, so the run stops at loading and never prints the vault line.
  expect_failure(s.run({"vault", "stats"}), "IO error: stream did not contain valid UTF-8");
}

TEST(E2eCli, ArgumentThatIsNotUtf8IsRefused) {
  Scratch s;
  // The vault argument contains a byte that is not UTF-8, and the run refuses it before any vault
  // lookup.
  expect_failure(s.run({"va\xffult", "stats"}), "an argument is not valid UTF-8 text");
}

TEST(E2eCli, UnwritableStandardOutputIsAnInternalFault) {
  Scratch s;
  s.copy_vault(fixture_vault("family"));
  // On Linux, every write to /dev/full fails, so printing the statistics cannot succeed.
  const RunResult r = s.run({"vault", "stats"}, "/dev/full");
  EXPECT_EQ(r.exit_code, 101);
  // Only the prefix is checked, because the text after "internal error: " is left open. The vault
  // line still comes first, since it was written to standard error before the failed output.
  EXPECT_TRUE(r.err.starts_with(std::string(kFamilySummary) + "internal error: ")) << r.err;
}

// Running out of memory is a fault of the program, not of the vault.
TEST(E2eCli, OutOfMemoryIsAnInternalFault) {
#if defined(__SANITIZE_ADDRESS__)
  // Under AddressSanitizer this test is skipped.
  GTEST_SKIP() << "the sanitizer maps its shadow memory as data, so no data limit lets the program start";
#endif
  Scratch s;
  const fs::path vault = s.copy_vault(fixture_vault("family"));
  // A note of 1 GB that takes no room on disk: reading it asks for more memory than granted.
  { std::ofstream(vault / "Persons" / "Big.md"); }
  // 1 << 30 is 1,073,741,824 bytes. The file is extended by resize_file without writing any data.
  std::filesystem::resize_file(vault / "Persons" / "Big.md", std::uintmax_t{1} << 30);
  const RunResult r = s.run_with_memory_limit({"vault", "stats"}, 256);
  // Nothing reaches either stream but the fault line. Even the vault line is missing, because
  // memory runs out while loading.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "internal error: out of memory\n");
  EXPECT_EQ(r.exit_code, 101) << r.outcome;
}

// A reader that went away (such as `| head -0`) is a console that can no
// longer be written, not a signal that kills the program.
TEST(E2eCli, ClosedPipeOnStandardOutputIsAnInternalFault) {
  Scratch s;
  s.copy_vault(fixture_vault("family"));
  const RunResult r = s.run_into_closed_pipe({"vault", "stats"});
  // Exit code 101 and an "internal error:" line after the vault line, the same outcome as the
  // full-device case above.
  EXPECT_EQ(r.exit_code, 101);
  EXPECT_TRUE(r.err.starts_with(std::string(kFamilySummary) + "internal error: ")) << r.err;
}

}  // namespace
}  // namespace zr::e2e
