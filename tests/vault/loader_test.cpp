/*
 * Tests load_vault end to end on temporary vault folders. It covers which files are read as
 * person, source, research and place notes, how families are numbered by couple, and how children,
 * events and merged marriage entries are ordered. It checks how wiki links and bare identities are
 * resolved, and how those naming no note are kept aside. It also checks which note wins when
 * several declare one identity, which notes are recorded as moved, and which failures end the load
 * instead of listing a note as unreadable. Later tests check that the result does not change with
 * the thread count or with a rename during the load, and that the step-time sink sees each step
 * once and in order.
 */
#include "vault/loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <tbb/global_control.h>
#include <tbb/task_arena.h>

#include "platform/platform.h"
#include "support/temp_dir.h"
#include "vault/families.h"
#include "vault/parent_links.h"

namespace zr::vault {
namespace {

// Front matter of a person note: type, the quoted identity, then the given yaml lines (each ending
// in a newline), then the optional body.
std::string person(std::string_view id, std::string_view yaml = "", std::string_view body = "") {
  return fmt::format("---\ntype: person\ngedcom_id: \"{}\"\n{}---\n{}", id, yaml, body);
}

// On failure, records the described error and returns an empty Tree, so the test goes on and fails
// on its own checks too.
Tree load_ok(const testing::TempDir& v) {
  auto tree = load_vault(v.root());
  EXPECT_TRUE(tree) << (tree ? "" : describe_load_error(tree.error()));
  return tree ? std::move(tree->tree) : Tree{};
}

// Returns "" after recording a failure when the load unexpectedly succeeds.
std::string load_error(const testing::TempDir& v) {
  auto tree = load_vault(v.root());
  EXPECT_FALSE(tree);
  return tree ? "" : describe_load_error(tree.error());
}

// Linear search by both partners in stored order. A nullopt `b` finds a one-partner family, and
// swapping `a` and `b` finds nothing.
const Family* family_of(const Tree& t, std::string_view a, std::optional<std::string_view> b) {
  for (const auto& [id, f] : t.families) {
    if (f.partner_a == a && f.partner_b == b) return &f;
  }
  return nullptr;
}

// A file that is not a .md note is not read. With nothing to raise, no counters file is written.
TEST(VaultLoad, EmptyVaultLoadsWithRootAndWritesNothing) {
  testing::TempDir v;
  v.write("notes.txt", "not a note");
  Tree t = load_ok(v);
  EXPECT_TRUE(t.persons.empty());
  EXPECT_TRUE(t.families.empty());
  EXPECT_TRUE(t.unreadable_notes.empty());
  EXPECT_TRUE(t.reserved_values.empty());
  EXPECT_EQ(t.root, v.root());
  EXPECT_FALSE(v.exists("counters.toml"));

  // The root is kept as given, trailing slash included, not normalised.
  std::string with_slash = v.root().native() + "/";
  auto again = load_vault(with_slash);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->tree.root->native(), with_slash);
}

// Families are numbered @F1@ upward by couple in byte order, with each couple's partners also in
// byte order. '0' sorts before '@', so "@I10@" comes before "@I1@", and (I3, I10) is F1 with
// partner_a @I10@. A lone parent (nullopt) sorts before any second partner, so (I1) is F2 and (I1,
// I2) is F3.
TEST(VaultLoad, NumbersFamiliesByCoupleAndSortsChildren) {
  testing::TempDir v;
  v.write("Persons/I1.md", person("@I1@"));
  v.write("Persons/I2.md", person("@I2@"));
  v.write("Persons/I3.md", person("@I3@"));
  v.write("Persons/I5.md", person("@I5@"));
  v.write("Persons/I10.md", person("@I10@"));
  v.write("Persons/C1.md", person("@C1@", "parents: [[\"[[I3]]\", \"[[I10]]\"]]\n"));
  v.write("Persons/C2.md", person("@C2@", "parents: [[\"[[I1]]\"]]\n"));
  // The order of the parents in the note does not matter, and an alias or anchor on a link is
  // ignored, so C3 and C4 land in one family.
  v.write("Persons/C4.md", person("@C4@", "parents: [[\"[[I2|Mother]]\", \"I1\"]]\n"));
  v.write("Persons/C3.md", person("@C3@", "parents: [[\"I1\", \"[[I2#x]]\"]]\n"));
  v.write("Persons/C5.md", person("@C5@", "step_parents: [[I5, I2]]\n"));
  Tree t = load_ok(v);
  ASSERT_EQ(t.families.size(), 4u);
  EXPECT_EQ(t.families.at("@F1@").partner_a, "@I10@");
  EXPECT_EQ(t.families.at("@F1@").partner_b, "@I3@");
  EXPECT_EQ(t.families.at("@F2@").partner_a, "@I1@");
  EXPECT_EQ(t.families.at("@F2@").partner_b, std::nullopt);
  EXPECT_EQ(t.families.at("@F3@").partner_b, "@I2@");
  // Children are sorted, so C3 comes before C4 although C4 was written first.
  EXPECT_EQ(t.families.at("@F3@").children, (std::vector<std::string>{"@C3@", "@C4@"}));
  EXPECT_EQ(t.families.at("@F4@").partner_a, "@I2@");
  EXPECT_EQ(t.families.at("@F4@").child_kinds.at("@C5@"), ChildKind::Step);
  // A person's own families follow family numbers.
  EXPECT_EQ(t.persons.at("@I1@").own_families, (std::vector<std::string>{"@F2@", "@F3@"}));
  EXPECT_EQ(t.persons.at("@C4@").parent_families, std::vector<std::string>{"@F3@"});
}

// K names the couple (A, B) both as adoptive and as foster parents, and the family lists K once,
// with kind Foster. M names (A, B) as step and as birth parents and is listed with kind Step. L, a
// plain birth child, has no entry in child_kinds.
TEST(VaultLoad, ChildKindsAndBirthFamiliesFirst) {
  testing::TempDir v;
  for (const char* id : {"A", "B", "C", "D"}) v.write(fmt::format("Persons/{}.md", id), person(id));
  // Adopted by (A, B), born to (C, D); the step family of (A, B) from a sibling.
  v.write("Persons/K.md", person("K", "adoptive_parents: [[A, B]]\nfoster_parents: [[B, A]]\nparents: [[C, D]]\n"));
  v.write("Persons/L.md", person("L", "parents: [[A, B]]\n"));
  v.write("Persons/M.md", person("M", "step_parents: [[A, B]]\nparents: [[A, B]]\n"));
  Tree t = load_ok(v);
  const Family* ab = family_of(t, "A", "B");
  const Family* cd = family_of(t, "C", "D");
  ASSERT_TRUE(ab && cd);
  EXPECT_EQ(ab->children, (std::vector<std::string>{"K", "L", "M"}));
  EXPECT_EQ(ab->child_kinds,
            (std::map<std::string, ChildKind, std::less<>>{{"K", ChildKind::Foster}, {"M", ChildKind::Step}}));
  // (A, B) is numbered before (C, D) but is not K's birth family.
  EXPECT_EQ(t.persons.at("K").parent_families, (std::vector<std::string>{cd->id, ab->id}));
}

// I3's first parent set resolves "Anna Kos" by note name and keeps "[[Nobody]]" aside. The
// all-blank second set is dropped entirely, so the third set becomes parents[1]. Its bare "@I1@"
// stays unresolved although Jan Kos.md declares @I1@.
TEST(VaultLoad, KeepsLinksThatNameNoPersonNote) {
  testing::TempDir v;
  v.write("Persons/Anna Kos.md", person("@I2@"));
  v.write("Persons/Jan Kos.md", person("@I1@"));
  v.write("Persons/I3.md", person("@I3@",
                                  "parents: [[\"[[Anna Kos]]\", \"[[Nobody]]\"], [\"[[ ]]\", \"\", \"[[|x]]\"], "
                                  "[\"@I1@\"]]\n"
                                  "marriages:\n  - spouse: \"[[Nobody Else]]\"\n    married: 1900\n"));
  v.write("Persons/I4.md", person("@I4@", "parents: [[\"[[Jan Kos]]\", \"[[Anna Kos]]\", \"[[I3]]\"]]\n"));
  Tree t = load_ok(v);
  const Person& p = t.persons.at("@I3@");
  // Only the sets that kept something unresolved are recorded, hence two.
  ASSERT_EQ(p.unresolved_links->parents.size(), 2u);
  EXPECT_EQ(p.unresolved_links->parents[0].resolved, std::vector<std::string>{"@I2@"});
  EXPECT_EQ(p.unresolved_links->parents[0].unresolved, std::vector<std::string>{"[[Nobody]]"});
  EXPECT_EQ(p.unresolved_links->parents[1].unresolved, std::vector<std::string>{"@I1@"});
  ASSERT_EQ(p.unresolved_links->marriages.size(), 1u);
  EXPECT_EQ(p.unresolved_links->marriages[0].spouse, "[[Nobody Else]]");
  // The marriage's spouse names no note, so it forms no family.
  EXPECT_EQ(p.own_families.size(), 0u);
  ASSERT_TRUE(family_of(t, "@I2@", std::nullopt));
  // The family is built from the resolved parents only; the unresolved one is left out.
  EXPECT_EQ(family_of(t, "@I2@", std::nullopt)->children, std::vector<std::string>{"@I3@"});
  // Three resolved parents: the family of the first two.
  ASSERT_TRUE(family_of(t, "@I1@", "@I2@"));
  EXPECT_EQ(family_of(t, "@I1@", "@I2@")->children, std::vector<std::string>{"@I4@"});

  // The cursor yields each unresolved parent link in order, as (field name, text) pairs. Once it
  // is done, it yields nothing, on later calls too.
  ParentLinkCursor cursor(p.unresolved_links);
  std::vector<std::pair<std::string, std::string>> links;
  while (auto l = next_parent_link(cursor)) links.emplace_back(l->first, l->second);
  EXPECT_EQ(links, (std::vector<std::pair<std::string, std::string>>{{"parents", "[[Nobody]]"}, {"parents", "@I1@"}}));
  EXPECT_FALSE(next_parent_link(cursor));
}

// Entries whose spouse names no person note are kept aside in their order;
// the others form their families in theirs, around them.
TEST(VaultLoad, MarriagesAroundUnresolvedOnesKeepTheirOrder) {
  // Two entries name Jan Kos; they form one family whose events follow entry order.
  testing::TempDir v;
  v.write("Persons/Anna Kos.md", person("@I2@"));
  v.write("Persons/Jan Kos.md", person("@I1@"));
  v.write("Persons/I5.md", person("@I5@",
                                  "marriages:\n"
                                  "  - {spouse: \"[[Ghost One]]\", married: 1901}\n"
                                  "  - {spouse: \"[[Jan Kos]]\", married: 1902}\n"
                                  "  - {spouse: \"[[Ghost Two]]\", married: 1903}\n"
                                  "  - {spouse: \"[[Anna Kos]]\", married: 1904}\n"
                                  "  - {spouse: \"[[Jan Kos]]\", divorced: 1910}\n"));
  Tree t = load_ok(v);
  const Person& p = t.persons.at("@I5@");
  // The two ghost entries are kept aside in their written order, each with its own dated event.
  ASSERT_EQ(p.unresolved_links->marriages.size(), 2u);
  EXPECT_EQ(p.unresolved_links->marriages[0].spouse, "[[Ghost One]]");
  EXPECT_EQ(p.unresolved_links->marriages[0].events.at(0).date, "1901");
  EXPECT_EQ(p.unresolved_links->marriages[1].spouse, "[[Ghost Two]]");
  EXPECT_EQ(p.unresolved_links->marriages[1].events.at(0).date, "1903");
  const Family* jan = family_of(t, "@I1@", "@I5@");
  ASSERT_TRUE(jan);
  ASSERT_EQ(jan->events.size(), 2u);
  EXPECT_EQ(jan->events[0].kind, EventKind::Marriage);
  EXPECT_EQ(jan->events[0].date, "1902");
  EXPECT_EQ(jan->events[1].kind, EventKind::Divorce);
  EXPECT_EQ(jan->events[1].date, "1910");
  const Family* anna = family_of(t, "@I2@", "@I5@");
  ASSERT_TRUE(anna);
  ASSERT_EQ(anna->events.size(), 1u);
  EXPECT_EQ(anna->events[0].date, "1904");
  EXPECT_EQ(p.own_families.size(), 2u);
  EXPECT_EQ(t.families.size(), 2u);
}

// Both partners write an entry for each other, and the two merge into one family. The first
// entry's union, marriage date, citations, family sources, note and `custom` value win. The second
// fills in what the first lacks: married_place, the key `other`, and media not already listed. The
// key `type` is dropped.
TEST(VaultLoad, MergesMarriageEntriesOfBothPartners) {
  testing::TempDir v;
  v.write("Persons/Jan Kos.md",
          person("@I1@",
                 "marriages:\n"
                 "  - spouse: \"[[Anna Kos]]\"\n    union: \" Civil Union \"\n    married: \" 1900 \"\n"
                 "    married_sources: [{source: S1, page: p1}]\n    sources: [{source: S1}]\n    note: first\n"
                 "    media: [a.jpg]\n    custom: mine\n    type: dropped\n"
                 "    events:\n      - {kind: other, type: Honeymoon, date: '1900'}\n"
                 "      - {kind: census, date: '1901'}\n      - {kind: census, place: Kraków, note: n}\n"));
  v.write(
      "Persons/Anna Kos.md",
      person("@I2@",
             "marriages:\n"
             "  - spouse: \"[[Jan Kos]]\"\n    union: partners\n    married: \"1901\"\n    married_place: Kraków\n"
             "    married_sources: [{source: S2}, {source: S3}]\n    sources: [{source: S9}]\n"
             "    media: [a.jpg, b.jpg]\n    custom: theirs\n    other: x\n"
             "    events:\n      - {kind: other, type: Feast}\n      - {kind: other, type: Honeymoon, note: sunny}\n"
             "    divorced_sources: [{source: S4}]\n"));
  v.write("Persons/Solo.md", person("@I3@", "marriages:\n  - spouse: \"  \"\n    married: 1920\n"));
  v.write("Persons/Child.md", person("@I4@", "parents: [[\"[[Solo]]\"]]\n"));
  // Solo's blank spouse gives a one-partner family, which the child's parent set names as well.
  Tree t = load_ok(v);
  const Family* f = family_of(t, "@I1@", "@I2@");
  ASSERT_TRUE(f);
  // " Civil Union " from Jan's entry wins over Anna's "partners".
  EXPECT_EQ(f->union_kind, UnionKind::Civil);
  ASSERT_EQ(f->events.size(), 5u);
  // The first entry's own events come first; the dated marriage follows them.
  EXPECT_EQ(f->events[0].kind, EventKind::Other);
  EXPECT_EQ(f->events[0].label, "Honeymoon");
  // The two Honeymoon events become one, which carries the note from Anna's account.
  EXPECT_EQ(f->events[0].note, "sunny");
  // Jan's two census events merge into one with the date 1901, the place Kraków and the note n.
  EXPECT_EQ(f->events[1].kind, EventKind::Census);
  EXPECT_EQ(f->events[1].date, "1901");
  EXPECT_EQ(f->events[1].note, "n");
  ASSERT_TRUE(f->events[1].place);
  EXPECT_EQ(f->events[1].place->name, "Kraków");
  const Event& married = f->events[2];
  EXPECT_EQ(married.kind, EventKind::Marriage);
  EXPECT_EQ(married.date, "1900");
  ASSERT_TRUE(married.place);
  EXPECT_EQ(married.place->name, "Kraków");
  // married_sources of the first entry win whole: S1 only, not S2 or S3.
  ASSERT_EQ(married.citations.size(), 1u);
  EXPECT_EQ(married.citations[0].source.text, "S1");
  EXPECT_EQ(f->events[3].label, "Feast");
  EXPECT_EQ(f->events[4].kind, EventKind::Divorce);
  ASSERT_EQ(f->citations.size(), 1u);
  EXPECT_EQ(f->citations[0].source.text, "S1");
  EXPECT_EQ(f->note, "first");
  // The media lists are joined without repeats.
  EXPECT_EQ(f->media, (std::vector<std::string>{"a.jpg", "b.jpg"}));
  EXPECT_EQ(f->extra.at("custom"), YamlValue::string("mine"));
  EXPECT_TRUE(f->extra.contains("other"));
  EXPECT_FALSE(f->extra.contains("type"));
  // A blank spouse forms the one-partner family that the child's parent set names too.
  const Family* solo = family_of(t, "@I3@", std::nullopt);
  ASSERT_TRUE(solo);
  EXPECT_EQ(solo->children, std::vector<std::string>{"@I4@"});
  ASSERT_EQ(solo->events.size(), 1u);
  EXPECT_EQ(solo->events[0].date, "1920");
  // Only the couple's family and Solo's family exist; the child's [[Solo]] adds none.
  EXPECT_EQ(t.families.size(), 2u);
}

// The partners' accounts of one event merge with their `with` entries as
// written; only then do note names become identities, so a person named by
// note in one account and by identity in the other is listed twice.
TEST(VaultLoad, FamilyEventsMergeWithEntriesAsWritten) {
  testing::TempDir v;
  v.write("Persons/Jane Doe.md", person("@I12@"));
  v.write("Persons/I1.md", person("@I1@",
                                  "marriages:\n  - spouse: '[[I2]]'\n"
                                  "    events:\n      - {kind: census, date: '1900', with: ['[[Jane Doe]]']}\n"));
  v.write("Persons/I2.md", person("@I2@",
                                  "marriages:\n  - spouse: '[[I1]]'\n"
                                  "    events:\n      - {kind: census, with: ['@I12@', '[[Jane Doe]]']}\n"));
  Tree t = load_ok(v);
  const Family* f = family_of(t, "@I1@", "@I2@");
  ASSERT_TRUE(f);
  // I2's undated census merges into I1's dated one: one event.
  ASSERT_EQ(f->events.size(), 1u);
  EXPECT_EQ(f->events[0].with, (std::vector<std::string>{"@I12@", "@I12@"}));
}

// The word is trimmed and compared without regard to case. Civil union and registered partnership
// give Civil, while partnership and cohabitation give Partners. Married, a doubled inner space,
// and no word at all give Marriage.
TEST(VaultLoad, UnionKindWords) {
  const std::pair<std::optional<std::string>, UnionKind> cases[] = {
      {" Civil Union ", UnionKind::Civil},   {"registered partnership", UnionKind::Civil},
      {"Partnership", UnionKind::Partners},  {"COHABITATION", UnionKind::Partners},
      {"married", UnionKind::Marriage},      {std::nullopt, UnionKind::Marriage},
      {"civil  union", UnionKind::Marriage},
  };
  for (const auto& [word, kind] : cases) EXPECT_EQ(union_kind_from_word(word), kind) << word.value_or("<none>");
}

// When several notes declare one identity, the one at its kind folder's expected path
// (Persons/I1.md for @I1@) wins, whatever the path order. person_note_names maps the identity to
// the winner's stem. duplicate_identities lists the paths, sorted, of every identity declared by
// more than one note of any kind.
TEST(VaultLoad, CanonicalNoteWinsAndDuplicatesAreListed) {
  testing::TempDir v;
  v.write("Persons/John Smith.md", person("@I1@", "given: Other\n"));
  v.write("Persons/I1.md", person("@I1@", "given: Canonical\n"));
  v.write("Archive/I2.md", person("@I2@"));
  v.write("persons/I3.md", person("@I3@"));
  v.write("I4.md", person("@I4@"));
  v.write("Persons/X1.md", person("@X1@"));
  v.write("Sources/Old/X1.md", "---\ntype: source\ngedcom_id: X1\ntitle: T\n---\n");
  v.write("Persons-old/I5.md", person("@I5@", "given: Old\n"));
  v.write("Persons/I5.md", person("@I5@", "given: New\n"));
  v.write("Persons/Smith.md", person("@I6@", "given: First\n"));
  // Neither @I6@ note is named I6. The later path wins, and "Smith.md" sorts before "Smith2.md"
  // because '.' is below '2'.
  v.write("Persons/Smith2.md", person("@I6@", "given: Second\n"));
  // Two person notes and a note of another kind declare one identity.
  v.write("Research/Smith question.md", "---\ntype: research\ngedcom_id: '@I6@'\n---\n");
  Tree t = load_ok(v);
  EXPECT_EQ(t.persons.at("@I1@").given_name, "Canonical");
  EXPECT_EQ(t.person_note_names.at("@I1@"), "I1");
  // Both canonical: the later one in path order wins (a hyphen sorts after the part end).
  EXPECT_EQ(t.persons.at("@I5@").given_name, "Old");
  EXPECT_EQ(t.persons.at("@I6@").given_name, "Second");
  using Paths = std::vector<std::string>;
  EXPECT_EQ(t.duplicate_identities.at("@I1@"), (Paths{"Persons/I1.md", "Persons/John Smith.md"}));
  EXPECT_EQ(t.duplicate_identities.at("@I5@"), (Paths{"Persons-old/I5.md", "Persons/I5.md"}));
  EXPECT_EQ(t.duplicate_identities.at("@X1@"), (Paths{"Persons/X1.md", "Sources/Old/X1.md"}));
  EXPECT_EQ(t.duplicate_identities.at("@I6@"),
            (Paths{"Persons/Smith.md", "Persons/Smith2.md", "Research/Smith question.md"}));
  EXPECT_EQ(t.duplicate_identities.size(), 4u);
  // Only notes named after their identity but lying away from the expected path are recorded. The
  // folder case counts (persons/), a note at the root counts, and for @I5@ the winning note's path
  // is kept. John Smith.md and the Smith notes are not named after their identity.
  EXPECT_EQ(t.relocated_notes, (IdMap<std::string>{{"@I2@", "Archive/I2.md"},
                                                   {"@I3@", "persons/I3.md"},
                                                   {"@I4@", "I4.md"},
                                                   {"@I5@", "Persons-old/I5.md"},
                                                   {"@X1@", "Sources/Old/X1.md"}}));
}

// The expected note name here is the given name and surname joined by a space. Only an exact,
// case-sensitive match is dropped, so "ann lee" stays.
TEST(VaultLoad, DropsAliasesThatRepeatTheExpectedNoteName) {
  testing::TempDir v;
  v.write("Persons/I1.md", person("@I1@", "given: Ann\nsurname: Lee\naliases: [Ann Lee, ann lee, Annie]\n"));
  v.write("Persons/I2.md", person("@I2@", "given: Bo\nborn: '1850'\naliases: [Bo, Bo (1850)]\n"));
  v.write("Persons/I3.md", person("@I3@", "given: Bo\nborn: '1860'\n"));
  Tree t = load_ok(v);
  EXPECT_EQ(t.persons.at("@I1@").aliases, (std::vector<std::string>{"ann lee", "Annie"}));
  // Two persons named Bo: the expected name carries the year, so only that alias goes.
  EXPECT_EQ(t.persons.at("@I2@").aliases, std::vector<std::string>{"Bo"});
}

// Notes whose type is right but whose front matter cannot be read are listed with a reason and,
// where known, a line. Missing front matter, a byte-order mark before "---", the type "Person" or
// no type at all skip a file silently. The list is in path order: "Old notes" sorts before "Old/"
// (' ' below '/'), and "Persons-Old" before "Persons/" ('-' below '/').
TEST(VaultLoad, RecordsUnreadableNotesWithLineAndReason) {
  testing::TempDir v;
  v.write("Persons/Zoe.md", person("@I1@", "sex: [\n"));
  v.write("Persons-Old/Anne.md", person("@I2@", "sex: male\nsex: female\n"));
  v.write("Old/x.md", "---\ntype: person\nname: no id\n---\n");
  v.write("Old notes/x.md", "---\ntype: source\ntitle: a\ntitle: b\n---\n");
  v.write("Persons/I300.md", "---\ntype: person\nx: {\n---\n");
  v.write("Persons/Indent.md", "---\ntype: person\n bad: x\n---\n");
  v.write("Persons/Nested.md", person("@I7@", "marriages: [{spouse: a, spouse: b}]\n"));
  v.write("skipped/none.md", "no front matter");
  v.write("skipped/bom.md", "\xEF\xBB\xBF---\ntype: person\n---\n");
  v.write("skipped/other.md", "---\ntype: Person\ngedcom_id: I9\n---\n");
  v.write("skipped/notype.md", "---\ngedcom_id: I9\n---\n");
  Tree t = load_ok(v);
  std::vector<std::string> paths;
  for (const auto& n : t.unreadable_notes) paths.push_back(n.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"Old notes/x.md", "Old/x.md", "Persons-Old/Anne.md", "Persons/I300.md",
                                             "Persons/Indent.md", "Persons/Nested.md", "Persons/Zoe.md"}));
  // Index 1 is Old/x.md, which has no identity.
  const auto& missing = t.unreadable_notes[1];
  EXPECT_TRUE(missing.reason.starts_with("missing field `gedcom_id`")) << missing.reason;
  // Index 2 is Persons-Old/Anne.md, with its repeated `sex`.
  const auto& dup = t.unreadable_notes[2];
  EXPECT_TRUE(dup.line);
  EXPECT_NE(dup.reason.find("duplicate"), std::string::npos) << dup.reason;
  // The error lies past the last front-matter line: the last line is given.
  EXPECT_EQ(t.unreadable_notes[3].line, 3u);
  // A syntax error on the second front-matter line is on the file's third.
  EXPECT_EQ(t.unreadable_notes[4].line, 3u);
  EXPECT_TRUE(t.unreadable_notes[4].reason.starts_with("mapping values are not allowed"))
      << t.unreadable_notes[4].reason;
  // A key repeated inside a nested marriage map is caught too.
  EXPECT_NE(t.unreadable_notes[5].reason.find("duplicate entry with key \"spouse\""), std::string::npos);
  // Zoe's unclosed list is on the file's fourth line: "---", type, gedcom_id, then "sex: [".
  EXPECT_EQ(t.unreadable_notes[6].line, 4u);
  EXPECT_TRUE(t.persons.empty());
  // The unreadable note still reserves its number.
  EXPECT_EQ(v.read("counters.toml"), "person = 300\nsource = 0\nresearch = 0\nplace = 0\n");
}

// Unlike unreadable front matter, a file that cannot be read as text ends the whole load with an
// IO error. The cases are invalid UTF-8, a .md link to nothing, a pipe named .md, and a missing
// root.
TEST(VaultLoad, UnreadableFilesEndTheLoad) {
  {
    testing::TempDir v;
    v.write("Persons/I1.md", person("@I1@"));
    v.write("Sources/bad.md", "---\ntype: source\ntitle: \xFF\n---\n");
    EXPECT_EQ(load_error(v), "IO error: stream did not contain valid UTF-8");
    // The load ended before the counters step, so no file was written.
    EXPECT_FALSE(v.exists("counters.toml"));
  }
  {
    testing::TempDir v;
    ASSERT_EQ(::symlink((v.root() / "gone").c_str(), (v.root() / "x.md").c_str()), 0);
    EXPECT_EQ(load_error(v), "IO error: No such file or directory (os error 2)");
  }
  {
    // A pipe named like a note fails at once rather than waiting for a writer.
    testing::TempDir v;
    ASSERT_EQ(::mkfifo((v.root() / "pipe.md").c_str(), 0644), 0);
    std::string e = load_error(v);
    EXPECT_TRUE(e.starts_with("IO error: ")) << e;
    EXPECT_NE(e.find("pipe.md: not a regular file"), std::string::npos) << e;
  }
  {
    testing::TempDir v;
    EXPECT_EQ(describe_load_error(load_vault(v.root() / "missing").error()),
              "IO error: No such file or directory (os error 2)");
  }
  // YAML errors take their own prefix.
  EXPECT_EQ(describe_load_error(YamlLoadError{"bad"}), "YAML error: bad");
}

// A folder that cannot be listed fails the load with the walk's error, even
// when notes listed before it were read, and one of them could not be.
TEST(VaultLoad, FolderThatCannotBeListedEndsTheLoad) {
  testing::TempDir v;
  // Two hundred readable notes and one with invalid UTF-8, so reading is well under way when the
  // walk fails.
  for (int i = 0; i < 200; ++i) v.write(fmt::format("Persons/I{}.md", i), person(fmt::format("@I{}@", i)));
  v.write("Persons/Bad.md", "---\ntype: person\ntitle: \xFF\n---\n");
  // Folders nested deeper than a path may be long: the walk reaches the last
  // one by its whole path, which the system refuses.
  int fd = ::open(v.root().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  // Twenty-four levels of 200-byte names make a path near 4800 bytes, past the 4096-byte path
  // limit on Linux. Each level is made relative to its open parent, so building them never needs
  // the whole path.
  const std::string name(200, 'z');
  for (int depth = 0; depth < 24; ++depth) {
    ASSERT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
    int sub = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    ASSERT_GE(sub, 0);
    fd = sub;
  }
  ::close(fd);
  // The walk's error wins over Bad.md's UTF-8 error.
  EXPECT_EQ(load_error(v), "IO error: File name too long (os error 36)");
}

// The folders passed over are known by identity all the same, each where a
// link leads; what lies inside them is not.
TEST(VaultLoad, WalkSkipsFoldersAndEndsOnLinkCycles) {
  // .trash, queries and lowercase graph folders are passed over, while "Graph" is read. ".linked"
  // leads outside the vault, and Persons/loop leads back to the root.
  testing::TempDir v;
  testing::TempDir elsewhere;
  v.write("Persons/I1.md", person("@I1@"));
  v.write(".trash/I2.md", person("@I2@"));
  v.write("deep/queries/I3.md", person("@I3@"));
  v.write("graph/I4.md", person("@I4@"));
  v.write("Graph/I5.md", person("@I5@"));
  v.mkdir(".trash/inner");
  elsewhere.mkdir("linked");
  ASSERT_EQ(::symlink((elsewhere.root() / "linked").c_str(), (v.root() / ".linked").c_str()), 0);
  ASSERT_EQ(::symlink(v.root().c_str(), (v.root() / "Persons" / "loop").c_str()), 0);
  auto loaded = load_vault(v.root());
  ASSERT_TRUE(loaded);
  const Tree& t = loaded->tree;
  std::vector<std::string> ids;
  for (const auto& [id, p] : t.persons) ids.push_back(id);
  std::ranges::sort(ids);
  // Only the notes outside passed-over folders are read, and the loop back to the root reads no
  // note twice, so there are no duplicates.
  EXPECT_EQ(ids, (std::vector<std::string>{"@I1@", "@I5@"}));
  EXPECT_TRUE(t.duplicate_identities.empty());
  const auto known = [&](const std::filesystem::path& folder) {
    return std::ranges::find(loaded->folders, platform::file_id(folder).value()) != loaded->folders.end();
  };
  // Every folder met, including those passed over and the one ".linked" leads to, is listed by
  // file identity.
  for (const char* folder : {"", "Persons", "deep", "Graph", ".trash", "deep/queries", "graph", ".linked"}) {
    EXPECT_TRUE(known(v.root() / folder)) << folder;
  }
  // A passed-over folder is not entered, so its subfolder stays unknown.
  EXPECT_FALSE(known(v.root() / ".trash" / "inner"));
}

// The vault renamed, or the link it was reached by swapped to another
// folder, between two steps of the load: what the load reads and writes
// after it is still the vault's, and nothing goes to the other folder.
TEST(VaultLoad, ARenameOrASwappedLinkMeanwhileChangesNothingItReads) {
  struct Case {
    std::string by;       // the path the load is given, below the scratch folder
    std::string step;     // the step after which the change comes
    bool rename = false;  // the vault renamed; else the link swapped
  };
  // Each of two ways to change the path is tried after each of two steps.
  const Case cases[] = {
      {.by = "vault", .step = "walk_markdown_files", .rename = true},
      {.by = "vault", .step = "collect_duplicate_identities", .rename = true},
      {.by = "link", .step = "walk_markdown_files"},
      {.by = "link", .step = "collect_duplicate_identities"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.by + " changed after " + c.step);
    const testing::TempDir scratch;
    const std::filesystem::path vault = scratch.root() / "vault";
    scratch.write("vault/Persons/I1.md", person("@I1@", "parents: ['[[I7]]']\n"));
    scratch.write("vault/Persons/I7.md", person("@I7@"));
    scratch.write("vault/counters.toml", "person = 1\n");
    // Another folder, notes and all, that a path may lead to instead.
    scratch.write("other/Persons/I1.md", person("@I1@", "name: Other\n"));
    std::filesystem::create_directory_symlink("vault", scratch.root() / "link");
    // The sink is called after each step; it makes the change at the step the case names.
    const StepTimeSink sink = [&](std::string_view step, std::chrono::steady_clock::duration) {
      if (step != c.step) return;
      if (c.rename) {
        std::filesystem::rename(vault, scratch.root() / "renamed");
      } else {
        std::filesystem::remove(scratch.root() / "link");
        std::filesystem::create_directory_symlink("other", scratch.root() / "link");
      }
    };
    LoadOptions options;
    options.step_times = &sink;
    auto loaded = load_vault(scratch.root() / c.by, options);
    if (!loaded) {
      ADD_FAILURE() << describe_load_error(loaded.error());
      continue;
    }
    // Both persons and their family are the vault's, although the path given now leads to
    // "renamed" or to "other".
    EXPECT_EQ(loaded->tree.persons.size(), 2u);
    EXPECT_EQ(loaded->tree.families.size(), 1u);
    const std::string held = c.rename ? "renamed" : "vault";
    // The counters file lands in the vault's own folder, wherever it now is; person 7 comes from
    // I7.
    EXPECT_EQ(scratch.read(held + "/counters.toml"), "person = 7\nsource = 0\nresearch = 0\nplace = 0\n");
    EXPECT_FALSE(scratch.exists("other/counters.toml"));
    // The other folder still holds only its Persons folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.root() / "other"), {}), 1);
  }
}

// In `with` entries and relations, note links become identities, while the bare "@I7@", the
// unknown "Nobody" and the plain text "jane doe" are kept as written.
TEST(VaultLoad, RewritesReferencesAndRemovesSharedEventCopies) {
  testing::TempDir v;
  v.write("Persons/Jane Doe.md", person("@I12@", "events:\n  - {kind: census, date: '1899', with: ['[[I1]]']}\n"));
  v.write("Persons/I1.md",
          person("@I1@",
                 "research: true\n"
                 "events:\n  - {kind: census, date: '1900', with: ['[[Jane Doe]]', '@I7@', Nobody]}\n"
                 "  - {kind: residence, date: '1901', with: ['[[Jane Doe]]']}\n"
                 "relations:\n  - {kind: friend, person: '[[Jane Doe]]'}\n  - {kind: friend, person: jane doe}\n"));
  v.write("Persons/I9.md", person("@I9@",
                                  "research: true\n"
                                  "events:\n  - {kind: census, date: '1910', with: ['[[I10]]']}\n"));
  v.write("Persons/I10.md", person("@I10@",
                                   "events:\n  - {kind: census, date: '1910', with: ['[[I9]]']}\n"
                                   "parents: [[I9]]\n"));
  // I9 and I10 each hold a copy of the 1910 census naming the other.
  Tree t = load_ok(v);
  const Person& i1 = t.persons.at("@I1@");
  ASSERT_EQ(i1.events.size(), 2u);
  EXPECT_EQ(i1.events[0].with, (std::vector<std::string>{"@I12@", "@I7@", "Nobody"}));
  EXPECT_EQ(i1.relations[0].person, "@I12@");
  EXPECT_EQ(i1.relations[1].person, "jane doe");
  EXPECT_TRUE(i1.research);
  // The copies differ in their dates: both stay.
  EXPECT_EQ(t.persons.at("@I12@").events.size(), 1u);
  // @I10@ sorts before @I9@.
  EXPECT_EQ(t.persons.at("@I10@").events.size(), 1u);
  EXPECT_TRUE(t.persons.at("@I9@").events.empty());
  EXPECT_FALSE(t.persons.at("@I9@").research);
}

// All three notes hold a 1900 census naming the others, and a burial that names no one.
TEST(VaultLoad, SharedEventCopyStaysOnTheSmallestIdentity) {
  testing::TempDir v;
  auto note = [](const char* with) {
    return fmt::format("events:\n  - {{kind: census, date: '1900', with: [{}]}}\n  - {{kind: burial}}\n", with);
  };
  v.write("Persons/X1.md", person("X1", note("'[[X2]]'")));
  v.write("Persons/X2.md", person("X2", note("'[[X1]]', '[[X3]]'")));
  v.write("Persons/X3.md", person("X3", note("X1, X2")));
  Tree t = load_ok(v);
  // X1 has the smallest identity and keeps its copy unchanged, with only "X2" in `with`.
  ASSERT_EQ(t.persons.at("X1").events.size(), 2u);
  EXPECT_EQ(t.persons.at("X1").events[0].with, std::vector<std::string>{"X2"});
  // A copy goes even when the copy it matched goes too; the others keep their order.
  ASSERT_EQ(t.persons.at("X2").events.size(), 1u);
  EXPECT_EQ(t.persons.at("X2").events[0].kind, EventKind::Burial);
  // X3's census goes too, and its burial is left.
  EXPECT_EQ(t.persons.at("X3").events.size(), 1u);
}

// Copies of a shared event are compared with their citations as written,
// before the citations are pointed at sources: a source named by its note
// in one copy and by its identity in the other makes two copies that differ.
TEST(VaultLoad, SharedEventCopiesCompareCitationsAsWritten) {
  struct Case {
    const char* first;
    const char* second;
    std::size_t copies_left;
  };
  // A note link and an identity for the same source differ, while matching forms are one copy.
  const Case cases[] = {
      {"'[[Parish Book]]'", "S1", 2},
      {"S1", "S1", 1},
      {"'[[Parish Book]]'", "'[[Parish Book]]'", 1},
  };
  for (const Case& c : cases) {
    testing::TempDir v;
    v.write("Sources/Parish Book.md", "---\ntype: source\ngedcom_id: S1\ntitle: Parish Book\n---\n");
    auto census = [](std::string_view other, std::string_view source) {
      // Doubled braces are fmt's escape for literal braces in the YAML.
      return fmt::format("events:\n  - {{kind: census, date: '1900', with: ['[[{}]]'], sources: [{{source: {}}}]}}\n",
                         other, source);
    };
    v.write("Persons/I1.md", person("@I1@", census("I2", c.first)));
    v.write("Persons/I2.md", person("@I2@", census("I1", c.second)));
    Tree t = load_ok(v);
    const Person& i1 = t.persons.at("@I1@");
    const Person& i2 = t.persons.at("@I2@");
    EXPECT_EQ(i1.events.size() + i2.events.size(), c.copies_left) << c.first << " " << c.second;
    ASSERT_EQ(i1.events.size(), 1u);
    ASSERT_EQ(i1.events[0].citations.size(), 1u);
    // Pointed at the source afterwards all the same.
    EXPECT_EQ(i1.events[0].citations[0].source, CitationSource::reference("S1"));
  }
}

// A source note without gedcom_id is known as @S_<stem>@, a blank identity is kept as "@  @", and
// a gedcom_id is wrapped in '@'. NoTitle.md becomes no source, and Twice.md is listed as
// unreadable. A person note under Sources is still read as a person, and the counters at the end
// show that Elsewhere/S50.md raises nothing.
TEST(VaultLoad, ReadsSourcesAndResearchNotes) {
  testing::TempDir v;
  v.write("Sources/Parish Register.md",
          "---\ntype: source\ntitle: ' Parish Register '\naliases: [Parish Register, parish register, 1850]\n"
          "custom: 1\n---\nBody text\n");
  v.write("Sources/S7.md", "---\ntype: source\ngedcom_id: S12\ntitle: Census\n---\n");
  v.write("Sources/Blank.md", "---\ntype: source\ngedcom_id: '  '\ntitle: B\n---\n");
  v.write("Sources/NoTitle.md", "---\ntype: source\ngedcom_id: S40\n---\n");
  v.write("Sources/Twice.md", "---\ntype: source\ngedcom_id: S41\ntitle: A\ntitle: B\n---\n");
  v.write("Sources/Misplaced.md", person("@I8@"));
  v.write("Elsewhere/S50.md", "---\ntype: source\ngedcom_id: S50\ntitle: Outside\n---\n");
  v.write("Persons/I1.md",
          person("@I1@",
                 "sources:\n  - {source: '[[Parish Register|the register]]'}\n  - {source: '[[S7|census]]'}\n"
                 "  - {source: '[[S12|same]]'}\n  - {source: '[[S30|none]]'}\n  - {source: 'free words'}\n"));
  v.write("Research/Mill fire.md",
          "---\ntype: research\nstatus: ' solved '\npeople: ['[[I1]]', '[[ ]]', Nobody]\n"
          "log:\n  - {date: '  ', text: ' kept '}\n  - {date: '1850', text: '  '}\n"
          "searches:\n  - {found: '[[Parish Register]]'}\n  - {found: '@S12@'}\n  - {found: 'nothing here'}\n"
          "---\n");
  v.write("Research/Q3.md", "---\ntype: research\ngedcom_id: Q3\ntitle: Why\nstatus: Solved\n---\n");
  Tree t = load_ok(v);
  ASSERT_EQ(t.sources.size(), 3u);
  // A repeated key: listed by the person pass, passed over by the source reader.
  ASSERT_EQ(t.unreadable_notes.size(), 1u);
  EXPECT_EQ(t.unreadable_notes[0].path, "Sources/Twice.md");
  const Source& parish = t.sources.at("@S_Parish Register@");
  // The title is kept as written, spaces included.
  EXPECT_EQ(parish.title, " Parish Register ");
  // The alias equal to the note name is dropped, while the lowercase one and the number 1850 stay.
  EXPECT_EQ(parish.aliases, (std::vector<std::string>{"parish register", "1850"}));
  EXPECT_EQ(parish.body, "Body text");
  EXPECT_TRUE(parish.extra.contains("custom"));
  EXPECT_FALSE(parish.extra.contains("type"));
  EXPECT_TRUE(t.sources.contains("@S12@"));
  EXPECT_TRUE(t.sources.contains("@  @"));
  EXPECT_EQ(t.source_note_names.at("@S_Parish Register@"), "Parish Register");
  // S7.md declares @S12@ but is not named after it, so it is not recorded as moved.
  EXPECT_EQ(t.relocated_notes.count("@S12@"), 0u);

  // Links by note name or by identity become references, and their labels are dropped where a note
  // is found. S30 names no note, so it stays a reference with its label, and plain words become
  // free text.
  const auto& cites = t.persons.at("@I1@").citations;
  ASSERT_EQ(cites.size(), 5u);
  EXPECT_EQ(cites[0].source, CitationSource::reference("S_Parish Register"));
  EXPECT_EQ(cites[0].label, std::nullopt);
  EXPECT_EQ(cites[1].source, CitationSource::reference("S12"));
  EXPECT_EQ(cites[1].label, std::nullopt);
  EXPECT_EQ(cites[2].source, CitationSource::reference("S12"));
  EXPECT_EQ(cites[3].source, CitationSource::reference("S30"));
  EXPECT_EQ(cites[3].label, "none");
  EXPECT_EQ(cites[4].source, CitationSource::free_text("free words"));

  ASSERT_EQ(t.research_notes.size(), 2u);
  const ResearchNote& mill = t.research_notes.at("@Q_Mill fire@");
  EXPECT_EQ(mill.title, "Mill fire");
  EXPECT_EQ(mill.status, ResearchStatus::Solved);
  // The blank link is dropped and the unknown "Nobody" is kept.
  EXPECT_EQ(mill.people, (std::vector<std::string>{"@I1@", "Nobody"}));
  // A log entry with a blank date keeps its text with no date, and one with blank text is dropped.
  ASSERT_EQ(mill.log.size(), 1u);
  EXPECT_EQ(mill.log[0].date, std::nullopt);
  EXPECT_EQ(mill.log[0].text, " kept ");
  ASSERT_EQ(mill.searches.size(), 3u);
  EXPECT_EQ(mill.searches[0].found, SearchFound::source_ref("S_Parish Register"));
  EXPECT_EQ(mill.searches[1].found, SearchFound::source_ref("S12"));
  EXPECT_EQ(mill.searches[2].found, SearchFound::free_text("nothing here"));
  EXPECT_EQ(t.research_notes.at("Q3").status, ResearchStatus::Open);
  EXPECT_EQ(t.research_note_names.at("Q3"), "Q3");
  // Person 8 comes from the person note under Sources, and source 30 from the citation of S30.
  EXPECT_EQ(v.read("counters.toml"), "person = 8\nsource = 30\nresearch = 3\nplace = 0\n");
}

TEST(VaultLoad, SourceAndResearchNotesThatShareAnIdentityOrStem) {
  testing::TempDir v;
  v.write("Sources/S1.md", "---\ntype: source\ngedcom_id: S1\ntitle: One\n---\n");
  // '@S1@' and S1 are one identity.
  v.write("Sources/Old/Copy.md", "---\ntype: source\ngedcom_id: '@S1@'\ntitle: Copy\n---\n");
  // Named "Unknown" without an identity: canonical for the sort, then known by its stem.
  v.write("Sources/Unknown.md", "---\ntype: source\ntitle: U\n---\n");
  v.write("Sources/Old/S2.md", "---\ntype: source\ngedcom_id: S2\ntitle: Two\n---\n");
  v.write("Research/Old/Q3.md", "---\ntype: research\ngedcom_id: Q3\n---\n");
  v.write("Research/Q3 copy.md", "---\ntype: research\ngedcom_id: Q3\ntitle: Copy\n---\n");
  v.write("Persons/P.md", person("@I1@", "sources: [{source: '[[Copy|old copy]]'}, {source: '[[Unknown]]'}]\n"));
  Tree t = load_ok(v);
  ASSERT_EQ(t.sources.size(), 3u);
  EXPECT_EQ(t.sources.at("@S1@").title, "One");
  EXPECT_EQ(t.source_note_names.at("@S1@"), "S1");
  EXPECT_TRUE(t.sources.contains("@S_Unknown@"));
  const auto& cites = t.persons.at("@I1@").citations;
  ASSERT_EQ(cites.size(), 2u);
  // A link to the losing note of @S1@ still resolves to @S1@, and its label is dropped as for any
  // resolved link.
  EXPECT_EQ(cites[0].source, CitationSource::reference("S1"));
  EXPECT_EQ(cites[0].label, std::nullopt);
  EXPECT_EQ(cites[1].source, CitationSource::reference("S_Unknown"));
  using Paths = std::vector<std::string>;
  EXPECT_EQ(t.duplicate_identities, (IdMap<Paths>{{"@S1@", {"Sources/Old/Copy.md", "Sources/S1.md"}},
                                                  {"Q3", {"Research/Old/Q3.md", "Research/Q3 copy.md"}}}));
  // The canonical research note is handled last and lies away from Research/Q3.md.
  EXPECT_EQ(t.research_notes.at("Q3").title, "Q3");
  // Copy.md and "Q3 copy.md" are not named after their identity, so only the notes away from the
  // expected path that are named after it are recorded.
  EXPECT_EQ(t.relocated_notes, (IdMap<std::string>{{"@S2@", "Sources/Old/S2.md"}, {"Q3", "Research/Old/Q3.md"}}));
}

// A source note's place decides over that of a person note of the same
// identity, whichever is away from its folder.
TEST(VaultLoad, SourceNoteRelocationOverrulesAPersonNoteOfItsIdentity) {
  testing::TempDir v;
  // The person note of @S4@ lies away, but the source note of @S4@ is in its place, so @S4@ is not
  // recorded.
  v.write("Archive/S4.md", person("@S4@", ""));
  v.write("Sources/S4.md", "---\ntype: source\ngedcom_id: S4\ntitle: Four\n---\n");
  v.write("Archive/S5.md", person("@S5@", ""));
  v.write("Sources/Old/S5.md", "---\ntype: source\ngedcom_id: S5\ntitle: Five\n---\n");
  v.write("Archive/I6.md", person("@I6@", ""));
  Tree t = load_ok(v);
  // For @S5@, the source note's path is the one recorded.
  EXPECT_EQ(t.relocated_notes, (IdMap<std::string>{{"@S5@", "Sources/Old/S5.md"}, {"@I6@", "Archive/I6.md"}}));
}

// The entry's explicit marriage event (1900, S1) and its dated group (1901, Town, note, S2) become
// one event. The date and citations come from the event, and the place and note come from the
// group.
TEST(VaultLoad, MarriageEventOfTheEntryOutranksItsDatedGroup) {
  testing::TempDir v;
  v.write("Persons/Jan.md",
          person("@I1@",
                 "marriages:\n  - spouse: '[[Ann]]'\n    married: '1901'\n    married_place: Town\n"
                 "    married_note: group note\n    married_sources: [{source: S2}]\n"
                 "    events: [{kind: marriage, date: '1900', sources: [{source: S1}]}]\n"
                 "  - spouse: ''\n    divorced_sources: [{source: S3}]\n  - spouse: ''\n    annulled: ' '\n"));
  v.write("Persons/Ann.md", person("@I2@"));
  Tree t = load_ok(v);
  const Family* f = family_of(t, "@I1@", "@I2@");
  ASSERT_TRUE(f);
  ASSERT_EQ(f->events.size(), 1u);
  const Event& e = f->events[0];
  EXPECT_EQ(e.date, "1900");
  ASSERT_TRUE(e.place);
  EXPECT_EQ(e.place->name, "Town");
  EXPECT_EQ(e.note, "group note");
  ASSERT_EQ(e.citations.size(), 1u);
  EXPECT_EQ(e.citations[0].source.text, "S1");
  // A group with only sources gives an undated event; a blank group gives none.
  const Family* solo = family_of(t, "@I1@", std::nullopt);
  ASSERT_TRUE(solo);
  ASSERT_EQ(solo->events.size(), 1u);
  EXPECT_EQ(solo->events[0].kind, EventKind::Divorce);
  EXPECT_EQ(solo->events[0].date, std::nullopt);
}

TEST(VaultLoad, ManyCouplesNumberInByteOrderAndMergeInPersonOrder) {
  testing::TempDir v;
  std::vector<std::string> husbands;
  // Each of 60 couples writes both partners' entries. The husband's gives a dated note, and the
  // wife's gives an 1800 date, another note and a place.
  for (int k = 0; k < 60; ++k) {
    std::string h = fmt::format("@H{}@", k);
    husbands.push_back(h);
    v.write(fmt::format("Persons/H{}.md", k),
            person(h, fmt::format("marriages:\n  - spouse: \"[[W{}]]\"\n    married: '19{:02}'\n    note: h\n", k, k)));
    v.write(fmt::format("Persons/W{}.md", k),
            person(fmt::format("@W{}@", k),
                   fmt::format("marriages:\n  - spouse: \"[[H{}]]\"\n    married: '1800'\n    note: w\n"
                               "    married_place: P{}\n",
                               k, k)));
    v.write(fmt::format("Persons/C{}.md", k),
            person(fmt::format("@C{}@", k), fmt::format("parents: [[W{0}, H{0}]]\n", k)));
  }
  Tree t = load_ok(v);
  ASSERT_EQ(t.families.size(), 60u);
  // The sorted ids give the expected order (@H0@, @H1@, @H10@, ...), since family numbers follow
  // the couples' byte order.
  std::ranges::sort(husbands);
  for (std::size_t n = 0; n < husbands.size(); ++n) {
    const Family& f = t.families.at(fmt::format("@F{}@", n + 1));
    // Strips "@H" and the closing '@' to leave the number k.
    std::string k = husbands[n].substr(2, husbands[n].size() - 3);
    EXPECT_EQ(f.partner_a, husbands[n]);
    EXPECT_EQ(f.partner_b, fmt::format("@W{}@", k));
    EXPECT_EQ(f.children, std::vector<std::string>{fmt::format("@C{}@", k)});
    // The husband's identity sorts first, so his entry's note and date win. The place comes from
    // the wife's entry, since his has none.
    EXPECT_EQ(f.note, "h");
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_EQ(f.events[0].date, fmt::format("19{:02}", std::stoi(k)));
    ASSERT_TRUE(f.events[0].place);
    EXPECT_EQ(f.events[0].place->name, fmt::format("P{}", k));
    EXPECT_EQ(t.persons.at(husbands[n]).own_families, std::vector<std::string>{f.id});
  }
}

// Each of 300 persons from I3 on names I(i/2) and I(i/2+1) as parents; I7, for one, names I3 and
// I4. Two loads of one vault must give equal persons and families.
TEST(VaultLoad, ResultDoesNotDependOnThreads) {
  testing::TempDir v;
  for (int i = 1; i <= 300; ++i) {
    v.write(fmt::format("Persons/I{}.md", i),
            person(fmt::format("@I{}@", i), i > 2 ? fmt::format("parents: [[I{}, I{}]]\n", i / 2, i / 2 + 1) : ""));
  }
  Tree a = load_ok(v);
  Tree b = load_ok(v);
  EXPECT_EQ(a.persons, b.persons);
  EXPECT_EQ(a.families, b.families);
  EXPECT_EQ(a.persons.size(), 300u);
  EXPECT_EQ(v.read("counters.toml"), "person = 300\nsource = 0\nresearch = 0\nplace = 0\n");
}

}  // namespace
}  // namespace zr::vault

namespace zr::vault {
namespace {

// The one walk hands each kind folder its own notes: place notes of "Places"
// go to the place index, every file name there counts for the place counter.
TEST(VaultLoad, PlaceNotesComeFromTheOneWalk) {
  testing::TempDir v;
  // A note in a nested Places folder is read. A place note without an id gets "". A file without
  // front matter is no place note, but its stem L40 still raises the place counter. A person note
  // under Places is read as a person. Other/L90.md lies outside Places and counts for nothing.
  v.write("Places/Europe/L17.md", "---\ntype: place\nid: L17\nname: Krakow\n---\n");
  v.write("Places/L3.md", "---\ntype: place\nname: Gdansk\n---\n");
  v.write("Places/L40.md", "no front matter");
  v.write("Places/Bad.md", "---\ntype: place\nname: [x]\n---\n");
  v.write("Places/Person.md", person("@I2@"));
  v.write("Other/L90.md", "---\ntype: place\nid: L90\nname: Outside\n---\n");
  // The root is given with and without a trailing slash, with the same result.
  for (std::string root : {v.root().string(), v.root().string() + "/"}) {
    auto loaded = load_vault(root);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->tree.persons.contains("@I2@"));
    const std::vector<notes::PlaceNote>& places = loaded->place_notes;
    ASSERT_EQ(places.size(), 2u);
    // Place notes come in path order, so "Europe/L17" comes before "L3".
    EXPECT_EQ(places[0].file_stem, "L17");
    EXPECT_EQ(places[0].front_matter.name, "Krakow");
    EXPECT_EQ(places[1].file_stem, "L3");
    EXPECT_EQ(places[1].front_matter.id, "");
  }
  EXPECT_EQ(v.read("counters.toml"), "person = 2\nsource = 0\nresearch = 0\nplace = 40\n");
}

}  // namespace
}  // namespace zr::vault

namespace zr::vault {
namespace {

// A person note of the mixed vault: every kind of entry the loader turns into
// records, links that resolve and links that do not, shared events, unusual
// values that take the reader's slower paths.
std::string mixed_person(int i) {
  // Years padded with spaces test trimming, and born_sources mixes a link with an alias and plain
  // text.
  std::string yaml = fmt::format(
      "given: \"Name {0}\"\nsurname: Kos{1}\nsex: {2}\nborn: \" 18{3:02} \"\n"
      "birthplace: \"[[L{4}|Town {4}]]\"\nborn_sources: [\"[[S{5}|Book]]\", free text {0}]\n",
      i, i % 7, i % 2 ? "male" : "female", i % 100, i % 5, i % 9 + 1);
  if (i % 3 == 0) yaml += fmt::format("died: 19{:02}\ndeath_place: Town {}\ndied_note: \" gone \"\n", i % 100, i % 4);
  // From I5 on, each person names two parents, one bare and one linked.
  if (i > 4) yaml += fmt::format("parents: [[I{}, \"[[I{}]]\"]]\n", i / 2, i / 2 + 1);
  if (i % 11 == 0) yaml += fmt::format("step_parents:\n  - [I{}, Nobody{}]\n", i / 3 + 1, i);
  if (i % 13 == 0) yaml += "foster_parents: \"[[Ghost]]\"\n";
  // Odd i pairs with i+1 and even i with i-1 (1 with 2, 399 with 400), so both partners write an
  // entry for each other.
  const int spouse = i % 2 ? i + 1 : i - 1;
  yaml += fmt::format(
      "marriages:\n  - spouse: \"[[I{}]]\"\n    union: {}\n    married: {}\n    married_place: P{}\n"
      "    married_sources: [S{}]\n    events:\n      - kind: census\n        date: 19{:02}\n"
      "    custom: {{a: 1, b: [x, 2.50]}}\n",
      spouse, i % 4 == 0 ? "Civil Union" : "marriage", i % 2 ? "1900" : "'1901'", i % 3, i % 9 + 1, i % 50);
  // Every 17th person adds a spouse that names no note, and a blank spouse with an annulment.
  if (i % 17 == 0) yaml += "  - spouse: \"[[Unknown Spouse]]\"\n    divorced: 1920\n  - spouse: ''\n    annulled: x\n";
  // The shared event names the spouse by link, by bare identity and by an empty string. Its
  // citation has an anchor, a hex page and a certainty. The second event has an unknown kind and a
  // null type.
  yaml += fmt::format(
      "events:\n  - kind: residence\n    date: 19{:02}\n    with: [\"[[I{}]]\", I{}, '']\n"
      "    sources:\n      - source: \"[[S{}#p|S]]\"\n        page: 0x1F\n        certainty: primary\n"
      "  - kind: Feast\n    type: ~\n    value: TRUE\n    extra_key: [1, {{k: v}}]\n",
      i % 30, spouse, spouse, i % 9 + 1);
  if (i % 5 == 0)
    yaml += "facts:\n  - kind: occupation\n    value: Smith\n  - kind: hobby\n    type: x\n    place: Here\n";
  if (i % 7 == 0) yaml += fmt::format("relations:\n  - kind: godparent\n    person: \"[[I{}]]\"\n    type: t\n", i + 3);
  if (i % 9 == 0)
    yaml += fmt::format("aliases: [I{}, Other {}]\nphoto_tags:\n  - {{photo: a.jpg, x: 0.1, y: 1e-3, w: .5, h: 1}}\n",
                        i, i);
  if (i % 19 == 0) yaml += "occupation: Baker\nresearch: true\nno_descendants: false\nrestriction: ' private '\n";
  yaml += "tags: [a, 1, true]\nmedia: [m.jpg]\nunknown_key: {deep: [1, 2, {x: null}]}\n";
  // The body uses CRLF line ends and blank lines.
  return person(fmt::format("@I{}@", i), yaml, fmt::format("Body of {}.\r\n\r\nMore.\n", i));
}

TEST(VaultLoad, WholeTreeIsTheSameOnOneThreadAndOnAll) {
  // With one worker, both loads would run alike and the check would show nothing.
  if (tbb::this_task_arena::max_concurrency() == 1) {
    GTEST_SKIP() << "one worker only (one core, or a taskset of one): all threads would be one";
  }
  testing::TempDir v;
  // Every 23rd person lies in Archive and so counts as moved.
  for (int i = 1; i <= 400; ++i)
    v.write(fmt::format("{}/I{}.md", i % 23 == 0 ? "Archive" : "Persons", i), mixed_person(i));
  // Notes that declare one identity, notes named otherwise, notes that do not read.
  v.write("Persons/I5 copy.md", mixed_person(5));
  v.write("Old/I7.md", mixed_person(7));
  // Bad1, I999 and Dup do not read, while Anchor, with its YAML anchor, alias and tag, must read:
  // three unreadable notes in all.
  v.write("Persons/Bad1.md", "---\ntype: person\ngedcom_id: [x]\n---\n");
  v.write("Persons/I999.md", "---\ntype: person\ngedcom_id: '@I999@'\nborn: [unclosed\n---\n");
  v.write("Persons/Dup.md", "---\ntype: person\ngedcom_id: '@I998@'\ngiven: a\ngiven: b\n---\n");
  v.write("Persons/Anchor.md",
          "---\ntype: person\ngedcom_id: '@I997@'\ngiven: &g Ann\nnickname: *g\ntags: !x [a]\n---\n");
  for (int s = 1; s <= 9; ++s) {
    v.write(fmt::format("Sources/S{}.md", s),
            fmt::format("---\ntype: source\ngedcom_id: S{0}\ntitle: Book {0}\n---\n", s));
  }
  v.write("Sources/Loose.md", "---\ntype: source\ntitle: Loose\naliases: Book\n---\nText.\n");
  v.write("Research/Q1.md",
          "---\ntype: research\ngedcom_id: Q1\npeople: [\"[[I3]]\", Nobody]\n"
          "searches:\n  - found: \"[[S2]]\"\n    kinds: [b, M]\n---\n");
  v.write("Places/L1.md", "---\ntype: place\nid: L1\nname: Town 1\n---\n");

  auto load_with = [&](std::size_t threads) {
    // The limit holds while `limit` lives, that is, for this one load.
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    return load_ok(v);
  };
  Tree one = load_with(1);
  // At least four threads, even on a machine with fewer cores.
  Tree all = load_with(std::max(4u, std::thread::hardware_concurrency()));
  EXPECT_GE(one.persons.size(), 400u);
  EXPECT_GT(one.families.size(), 100u);
  EXPECT_EQ(one.unreadable_notes.size(), 3u);
  EXPECT_FALSE(one.duplicate_identities.empty());
  // The whole trees are compared, not just persons and families.
  EXPECT_TRUE(one == all);

  // Without the bodies, the same tree less its bodies.
  LoadOptions no_bodies;
  // Without bodies, the notes are read the same apart from their bodies.
  no_bodies.note_bodies = false;
  auto bare = load_vault(v.root(), no_bodies);
  ASSERT_TRUE(bare);
  EXPECT_TRUE(one.persons.at("@I1@").body);
  EXPECT_TRUE(one.sources.at("@S_Loose@").body);
  // The bodies are cleared on the first tree, so it can be compared with the load made without
  // them.
  for (auto& [id, p] : one.persons) p.body.reset();
  for (auto& [id, s] : one.sources) s.body.reset();
  for (auto& [id, r] : one.research_notes) r.body.reset();
  EXPECT_TRUE(one == bare->tree);
}

// Every step of a load is timed once, in the order the steps run one after
// another, the timed steps together take no longer than the load, and a
// failed load times only the steps it ran.
TEST(VaultLoad, StepTimesReachTheSinkOncePerStep) {
  testing::TempDir v;
  v.write("Persons/I1.md", "---\ntype: person\ngedcom_id: I1\nparents: ['[[I2]]']\n---\n");
  v.write("Persons/I2.md", "---\ntype: person\ngedcom_id: I2\n---\n");
  std::vector<std::string> steps;
  std::chrono::steady_clock::duration sequential{};
  std::mutex lock;
  // The mutex keeps `steps` and `sequential` correct should the sink be called from several
  // threads.
  const StepTimeSink sink = [&](std::string_view step, std::chrono::steady_clock::duration took) {
    std::lock_guard guard(lock);
    steps.emplace_back(step);
    EXPECT_GE(took.count(), 0);
    // The sum of all step times, compared with the load's wall time below.
    sequential += took;
  };
  LoadOptions options;
  options.step_times = &sink;
  const auto start = std::chrono::steady_clock::now();
  auto loaded = load_vault(v.root(), options);
  const auto whole = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->tree.families.size(), 1u);
  const std::vector<std::string> all{"walk_markdown_files",
                                     "parse_notes",
                                     "split_person_outcomes",
                                     "collate_persons",
                                     "form_families",
                                     "finish_links",
                                     "load_source_notes",
                                     "resolve_source_citations",
                                     "load_research_notes",
                                     "assemble_tree",
                                     "collect_duplicate_identities",
                                     "sync_counters"};
  EXPECT_EQ(steps, all);
  // The steps run one after another inside the load, so their sum cannot exceed it.
  EXPECT_LE(sequential, whole);

  // A folder that cannot be opened fails before the first step.
  steps.clear();
  // A missing root fails before the walk starts, so no step is timed.
  ASSERT_FALSE(load_vault(v.root() / "missing", options));
  EXPECT_EQ(steps, std::vector<std::string>{});
  // A byte that is not valid UTF-8 fails the load while notes are parsed, so only the first two
  // steps are timed.
  v.write("Persons/Bad.md", "\xff");
  steps.clear();
  ASSERT_FALSE(load_vault(v.root(), options));
  EXPECT_EQ(steps, (std::vector<std::string>{"walk_markdown_files", "parse_notes"}));
}

}  // namespace
}  // namespace zr::vault
