/*
 * Checks three naming rules of the vault: turning any text into a portable file name, turning a
 * record identity into a file stem, and giving every person one distinct note name. The person
 * helper fills only the fields a case needs, and index_of keys persons by identity before building
 * the index.
 */
#include "vault/names.h"

#include <gtest/gtest.h>

namespace zr::vault {
namespace {

TEST(VaultNames, SanitizesFileNames) {
  // Forbidden characters and every kind of whitespace, the no-break space included, become one
  // space, which is trimmed at the ends. Trailing dots and spaces go. A device name, bare or with
  // an extension, gets an underscore, while CONSOLE, COM10 and COM0 stay, and control bytes pass
  // through.
  const std::pair<std::string, std::string> cases[] = {
      {"A/B: C?", "A B C"},
      {"   Ann   Lee  ", "Ann Lee"},
      {"Ann\t\u00A0\nLee", "Ann Lee"},
      {"Ann...", "Ann"},
      {"Ann. .", "Ann"},
      {". . ..", ""},
      {"con", "con_"},
      {"Com1.txt", "Com1.txt_"},
      {"lpt9", "lpt9_"},
      {"CONSOLE", "CONSOLE"},
      {"COM10", "COM10"},
      {"COM0", "COM0"},
      {"a\"#*/:<>?[\\]^|b", "a b"},
      {"ctl\x01x", "ctl\x01x"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(sanitize_file_name(in), want) << in;
}

TEST(VaultNames, CutsLongNamesAtCharacterBoundaries) {
  // Two caps apply, 120 characters and 200 bytes, and a cut never splits a character: 130 letters
  // keep 120, 101 two-byte letters (202 bytes) keep 100, 60 four-byte emoji (240 bytes) keep 50,
  // and 70 two-byte letters (140 bytes) stay whole.
  EXPECT_EQ(sanitize_file_name(std::string(130, 'a')), std::string(120, 'a'));
  std::string two, four;
  for (int i = 0; i < 101; ++i) two += "\u00E9";
  for (int i = 0; i < 60; ++i) four += "\U0001F600";
  std::string two100, four50, two70;
  for (int i = 0; i < 100; ++i) two100 += "\u00E9";
  for (int i = 0; i < 50; ++i) four50 += "\U0001F600";
  for (int i = 0; i < 70; ++i) two70 += "\u00E9";
  EXPECT_EQ(sanitize_file_name(two), two100);
  EXPECT_EQ(sanitize_file_name(four), four50);
  EXPECT_EQ(sanitize_file_name(two70), two70);
  // The 120th character is a full stop; it and the spaces and dots before it go.
  std::string dotted = std::string(117, 'a') + " .." + "bbbb";
  EXPECT_EQ(sanitize_file_name(dotted), std::string(117, 'a'));
}

TEST(VaultNames, ExpectedStemOfIdentity) {
  // Every @ is dropped, not just the outer pair, and an empty result becomes Unknown.
  EXPECT_EQ(note_file_stem_for_id("@I12@"), "I12");
  EXPECT_EQ(note_file_stem_for_id("@S_Parish register@"), "S_Parish register");
  EXPECT_EQ(note_file_stem_for_id("@@@"), "Unknown");
  EXPECT_EQ(note_file_stem_for_id(""), "Unknown");
  EXPECT_EQ(note_file_stem_for_id("I@1"), "I1");
}

Person person(std::string id, std::optional<std::string> name, std::optional<std::string> born = {},
              std::optional<std::string> died = {}, std::optional<std::string> place = {}) {
  Person p;
  p.id = std::move(id);
  p.display_name = std::move(name);
  if (born || place) {
    Event e;
    e.kind = EventKind::Birth;
    e.date = born;
    if (place) e.place = PlaceRef{*place, std::nullopt};
    p.birth = e;
  }
  if (died) {
    Event e;
    e.kind = EventKind::Death;
    e.date = died;
    p.death = e;
  }
  return p;
}

std::unordered_map<std::string, std::string> index_of(std::vector<Person> people) {
  std::unordered_map<std::string, Person> persons;
  for (auto& p : people) persons.emplace(p.id, std::move(p));
  return build_person_note_name_index(persons);
}

TEST(VaultNames, NoteNameIndexGivesDistinctNames) {
  using Index = std::unordered_map<std::string, std::string>;
  // Colliding names take the first more specific form that separates them: birth year, then
  // birth–death span, then year and birth place. When that still collides, the later identity gets
  // a counter on its most specific form. A unique name stays bare even with dates, as Ann shows.
  EXPECT_EQ(index_of({person("@I1@", "John Smith"), person("@I2@", "John Smith")}),
            (Index{{"@I1@", "John Smith"}, {"@I2@", "John Smith 2"}}));
  EXPECT_EQ(index_of({person("@I1@", "John Smith", "1850"), person("@I2@", "John Smith", "1860")}),
            (Index{{"@I1@", "John Smith (1850)"}, {"@I2@", "John Smith (1860)"}}));
  EXPECT_EQ(index_of({person("@I1@", "John Smith", "1850", "1900"), person("@I2@", "John Smith", "1850")}),
            (Index{{"@I1@", "John Smith (1850\u20131900)"}, {"@I2@", "John Smith (1850)"}}));
  EXPECT_EQ(
      index_of({person("@I1@", "John Smith", "1850", {}, "York"), person("@I2@", "John Smith", "1850", {}, "York")}),
      (Index{{"@I1@", "John Smith (1850, York)"}, {"@I2@", "John Smith (1850, York) 2"}}));
  EXPECT_EQ(index_of({person("@I1@", "Ann", "1850", "1900", "York")}), (Index{{"@I1@", "Ann"}}));
  EXPECT_EQ(index_of({person("@I1@", {}), person("@I2@", {}), person("@I3@", "")}),
            (Index{{"@I1@", "Unknown"}, {"@I2@", "Unknown 2"}, {"@I3@", "Unknown 3"}}));
  // Identity byte order decides: @I10@ before @I2@.
  EXPECT_EQ(index_of({person("@I2@", "X"), person("@I10@", "X")}), (Index{{"@I10@", "X"}, {"@I2@", "X 2"}}));
  // A later "X 2" person does not make the counter collide.
  EXPECT_EQ(index_of({person("@I1@", "X"), person("@I2@", "X"), person("@I3@", "X"), person("@I4@", "X 2")}),
            (Index{{"@I1@", "X"}, {"@I2@", "X 2"}, {"@I3@", "X 3"}, {"@I4@", "X 2 2"}}));
}

TEST(VaultNames, CandidateBaseFromNameParts) {
  Person p;
  p.id = "@I1@";
  p.given_name = "Ann";
  p.birth_surname = "  Lee ";
  // The given name joins the trimmed surname, a married surname wins over the birth surname, and
  // without a given name the surname stands alone. With no name parts the base is Unknown, and a
  // place form follows because a birth place exists.
  EXPECT_EQ(person_note_name(p).names.front(), "Ann Lee");
  p.married_surname = " Kos";
  EXPECT_EQ(person_note_name(p).names.front(), "Ann Kos");
  p.given_name.reset();
  EXPECT_EQ(person_note_name(p).names.front(), "Kos");
  Person q;
  q.birth = Event{};
  q.birth->place = PlaceRef{"Kraków", std::nullopt};
  EXPECT_EQ(person_note_name(q).names, (std::vector<std::string>{"Unknown", "Unknown (Kraków)"}));
}

}  // namespace
}  // namespace zr::vault
