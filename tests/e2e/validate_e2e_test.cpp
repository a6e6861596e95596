// The `validate` command run end to end on small vaults: the issue lines,
// the summary and the exit code.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "e2e/run_binary.h"

namespace zr::e2e {
namespace {

// Errors come before warnings, and within each severity the issue codes run in alphabetical order.
// Counting the lines gives 7 errors and 10 warnings, 17 in all, as the summary states.
constexpr std::string_view kAuditIssues =
    "ERROR [ancestry_cycle] Eva Loop is recorded as their own ancestor (the family data loops) (@I6@)\n"
    "ERROR [ancestry_cycle] Jan Loop is recorded as their own ancestor (the family data loops) (@I7@)\n"
    "ERROR [death_before_birth] Otto Kern: death year 1790 is before birth year 1800 (@I1@)\n"
    "ERROR [event_before_birth] Otto Kern: Baptism in 1799 predates their birth (1800) (@I1@)\n"
    "ERROR [marriage_before_birth] Otto Kern: marriage year 1780 is before their birth year 1800 (@I1@)\n"
    "ERROR [marriage_before_birth] Lena Kern: marriage year 1780 is before their birth year 1805 (@I2@)\n"
    "ERROR [unreadable_note] Persons/broken.md (line 3): this note cannot be read, so its record is missing from "
    "the archive — the file itself is untouched. Reason: did not find expected ',' or ']' at line 3 column 1, "
    "while parsing a flow sequence at line 2 column 12 ()\n"
    "warn  [ambiguous_source_reference] “Church book”: 2 citations name this title, and sources S1, S2 carry it — "
    "say which one is meant (@I5@)\n"
    "warn  [child_after_parent_death] Paul Kern (born 1900) was born after the death of Otto Kern (1790) (@I3@, "
    "@I1@)\n"
    "warn  [child_after_parent_death] Paul Kern (born 1900) was born after the death of Lena Kern (1880) (@I3@, "
    "@I2@)\n"
    "warn  [dangling_person_ref] Who was the godfather?: Nobody Else in people names no person in this archive — "
    "the note links to nobody ()\n"
    "warn  [dangling_person_ref] Otto Kern: Nobody Here in relations names no person in this archive — the note "
    "links to nobody (@I1@)\n"
    "warn  [duplicate_identity] I8: two notes declare this identity (Archive/I8.md, Persons/I8.md) — the app sees "
    "only one of them, and the next save of this record overwrites one of the files (@I8@)\n"
    "warn  [event_after_death] Otto Kern: Baptism in 1799 postdates their death (1790) (@I1@)\n"
    "warn  [parent_too_old] Otto Kern was already 100 at the birth of Paul Kern — an implausibly large gap (@I1@, "
    "@I3@)\n"
    "warn  [unresolved_link] Max Roth: the link [[Nobody]] in marriages points at no note — it stays in the file "
    "untouched until that note is back (@I5@)\n"
    "warn  [unresolved_link_by_title] Max Roth: the link [[Annie|Mother]] in parents names a person by title — the "
    "app links by identity: write [[I4|Ann Tay]] (@I5@)\n"
    "17 issues (7 errors, 10 warnings)\n";

TEST(E2eValidate, ErrorsAndWarnings) {
  Scratch s;
  s.copy_vault(fixture_vault("audit"));
  // The audit fixture holds errors, so `validate` must exit with 1 while standard error carries
  // only the vault line.
  const RunResult r = s.run({"vault", "validate"});
  EXPECT_EQ(r.out, kAuditIssues);
  EXPECT_EQ(r.err, "vault: vault (8 persons, 3 families, 2 sources)\n");  // no "error:" line
  EXPECT_EQ(r.exit_code, 1);
}

TEST(E2eValidate, TheSameOutputOnEveryRun) {
  // Maps are hashed afresh in each process; the output must not follow them.
  Scratch s;
  s.copy_vault(fixture_vault("audit"));
  // Each run is a separate process, so three identical outputs show that the order does not depend
  // on hashing.
  for (int run = 0; run < 3; ++run) EXPECT_EQ(s.run({"vault", "validate"}).out, kAuditIssues);
}

TEST(E2eValidate, WarningsAlone) {
  Scratch s;
  s.copy_vault(fixture_vault("warnings"));
  const RunResult r = s.run({"vault", "validate"});
  // The 131 years are 1831 minus 1700. Warnings alone leave the exit code at 0.
  EXPECT_EQ(r.out,
            "warn  [lifespan_too_long] Greta Alt: lifespan of 131 years (1700–1831) is improbably long (@I1@)\n"
            "warn  [unresolved_link] Greta Alt: the link [[Hugo Alt]] in parents points at no note — it stays in the "
            "file untouched until that note is back (@I1@)\n"
            "2 issues (0 errors, 2 warnings)\n");
  EXPECT_EQ(r.exit_code, 0);
}

TEST(E2eValidate, CleanVaults) {
  Scratch s;
  s.copy_vault(fixture_vault("clean"));
  fs::create_directories(s.root() / "empty");
  // The clean fixture and an empty folder both report zero issues and exit with 0.
  for (const char* vault : {"vault", "empty"}) {
    const RunResult r = s.run({vault, "validate"});
    EXPECT_EQ(r.out, "0 issues (0 errors, 0 warnings)\n") << vault;
    EXPECT_EQ(r.exit_code, 0) << vault;
  }
}

TEST(E2eValidate, LoaderRecordsOfTheFamilyVault) {
  Scratch s;
  s.copy_vault(fixture_vault("family"));
  const RunResult r = s.run({"vault", "validate"});
  // Even this vault, which `stats` reads without complaint, yields an unreadable-note error and a
  // death before birth under `validate`. Errors make it exit with 1.
  EXPECT_EQ(r.out,
            "ERROR [death_before_birth] Fritz Brandt: death year 1890 is before birth year 1900 (@I6@)\n"
            "ERROR [unreadable_note] Persons/broken.md (line 3): this note cannot be read, so its record is missing "
            "from the archive — the file itself is untouched. Reason: did not find expected ',' or ']' at line 3 "
            "column 1, while parsing a flow sequence at line 2 column 12 ()\n"
            "2 issues (2 errors, 0 warnings)\n");
  EXPECT_EQ(r.exit_code, 1);
}

// Both Ried warnings are shared by the run with places.json and the run without it.
constexpr std::string_view kRiedAmbiguous =
    "warn  [ambiguous_place_reference] “Ried”: 1 fact uses this name, and records L5, L6 both match — say which "
    "place is meant (@I2@)\n";
constexpr std::string_view kRiedIndistinguishable =
    "warn  [indistinguishable_place_notes] Ried: 2 place notes share the same name and hierarchy (L5, L6) — nothing "
    "tells them apart, merge them ()\n";

TEST(E2eValidate, PlaceChecksWithPlacesJson) {
  Scratch s;
  s.copy_vault(fixture_vault("places"));
  // With places.json, the NEUSTADT, guessed-coordinate and possible-same-place warnings appear
  // alongside the two Ried ones, for 5 in all.
  const std::string expected =
      "warn  [ambiguous_place_reference] “NEUSTADT”: 2 facts use this name, and records L1, L2 both match — say "
      "which place is meant (@I1@, @I2@)\n" +
      std::string(kRiedAmbiguous) +
      "warn  [guessed_place_coordinate] “Neustadt”: several real places carry this name and nothing in the record "
      "tells them apart — the largest was taken. Confirm it or set the coordinate yourself. ()\n" +
      std::string(kRiedIndistinguishable) +
      "warn  [possible_same_place] “Au”: 2 place records (L3, L4) may be the same locality — compare and decide ()\n"
      "5 issues (0 errors, 5 warnings)\n";
  // Two written forms of one name: the first holder's in byte order of identities shows, on every run.
  for (int run = 0; run < 3; ++run) {
    const RunResult r = s.run({"vault", "validate"});
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.exit_code, 0);
  }
}

TEST(E2eValidate, PlaceChecksWithPlaceNotesAlone) {
  Scratch s;
  const fs::path vault = s.copy_vault(fixture_vault("places"));
  // Without places.json only the two Ried warnings remain, since they come from the place notes
  // alone.
  fs::remove(vault / "places.json");
  const RunResult r = s.run({"vault", "validate"});
  EXPECT_EQ(r.out,
            std::string(kRiedAmbiguous) + std::string(kRiedIndistinguishable) + "2 issues (0 errors, 2 warnings)\n");
  EXPECT_EQ(r.exit_code, 0);
}

TEST(E2eValidate, LongLineOfGenerations) {
  // Person n names person n+1 as parent; the oldest three loop. (The audit
  // alone is run on 100,000 generations in its own tests.)
  constexpr int kGenerations = 30000;
  Scratch s;
  const fs::path persons = s.root() / "vault" / "Persons";
  fs::create_directories(persons);
  for (int n = 1; n <= kGenerations; ++n) {
    // Each person n names n+1 as parent, except the last. Person 30000 names 29998, so 29998,
    // 29999 and 30000 form the loop. Persons 1 to 29997 only descend from it.
    const int parent = n < kGenerations ? n + 1 : kGenerations - 2;
    // Each note is a YAML front-matter block holding type, identity, given name and a one-item
    // parents list that links by identity.
    std::ofstream(persons / ("I" + std::to_string(n) + ".md"))
        << "---\ntype: person\ngedcom_id: \"@I" << n << "@\"\ngiven: G" << n << "\nparents: [\"[[I" << parent
        << "]]\"]\n---\n";
  }
  const RunResult r = s.run({"vault", "validate"});
  // Only the three members of the loop are reported, not their 29,997 descendants.
  EXPECT_EQ(r.out,
            "ERROR [ancestry_cycle] G29998 is recorded as their own ancestor (the family data loops) (@I29998@)\n"
            "ERROR [ancestry_cycle] G29999 is recorded as their own ancestor (the family data loops) (@I29999@)\n"
            "ERROR [ancestry_cycle] G30000 is recorded as their own ancestor (the family data loops) (@I30000@)\n"
            "3 issues (3 errors, 0 warnings)\n");
  EXPECT_EQ(r.exit_code, 1);
}

TEST(E2eValidate, MalformedCommand) {
  Scratch s;
  s.copy_vault(fixture_vault("clean"));
  // An extra word after `validate` makes the command malformed.
  const RunResult r = s.run({"vault", "validate", "extra"});
  EXPECT_EQ(r.out, "");
  // The vault line comes first, followed by the block error_block builds for the message. Nothing
  // goes to standard output, and the exit code is 1.
  EXPECT_EQ(r.err, "vault: vault (3 persons, 1 families, 0 sources)\n" +
                       error_block("unknown or malformed command: validate"));
  EXPECT_EQ(r.exit_code, 1);
}

}  // namespace
}  // namespace zr::e2e
