/*
 * Tests turning parsed research search entries into search records: how a found value is classed
 * as nothing, a source reference or free text, how kind words map to search kinds, which entries
 * are dropped as empty, and how a whole entry is trimmed and converted. convert reads a research
 * note and hands its searches to convert_search_records, failing the test and returning an empty
 * list if the note is rejected.
 */
#include <gtest/gtest.h>

#include "notes/searches.h"

using namespace zr;
using namespace zr::notes;

namespace {

std::vector<ResearchSearch> convert(std::string_view searches_yaml) {
  auto fm = read_research_frontmatter(searches_yaml);
  EXPECT_TRUE(fm.has_value()) << searches_yaml << "\n -> " << (fm ? "" : fm.error().text());
  if (!fm) return {};
  return convert_search_records(std::move(fm->searches));
}

}  // namespace

// A found value names a source when, after trimming, removing [[ ]] with any |label and removing
// surrounding @ signs, it is S and digits or S_ and text; lowercase s, a bare S or S_, or digits
// followed by letters or underscores stay text. Empty links and links starting with # or | are
// nothing, a non-source link keeps its brackets, and free text is trimmed.
TEST(NotesSearches, FoundClassification) {
  using K = SearchFound::Kind;
  struct Case {
    std::optional<std::string> found;
    K kind;
    std::string text;
  } cases[] = {
      {std::nullopt, K::Nothing, ""},
      {"   ", K::Nothing, ""},
      {"[[]]", K::Nothing, ""},
      {"[[#x]]", K::Nothing, ""},
      {"[[|x]]", K::Nothing, ""},
      {"S12", K::SourceRef, "S12"},
      {"@S12@", K::SourceRef, "S12"},
      {"[[S12]]", K::SourceRef, "S12"},
      {"[[S12|parish register]]", K::SourceRef, "S12"},
      {"[[@S12@]]", K::SourceRef, "S12"},
      {"S_Parish book 1850", K::SourceRef, "S_Parish book 1850"},
      {"@ @", K::SourceRef, " "},
      {"s12", K::Text, "s12"},
      {"S", K::Text, "S"},
      {"S_", K::Text, "S_"},
      {"S12a", K::Text, "S12a"},
      {"S1_2", K::Text, "S1_2"},
      {"@", K::Text, "@"},
      {"@@", K::Text, "@@"},
      {"[[Parish book]]", K::Text, "[[Parish book]]"},
      {"  found it \t", K::Text, "found it"},
  };
  for (const auto& c : cases) {
    SearchFound f = classify_search_found(c.found);
    EXPECT_EQ(f.kind, c.kind) << c.found.value_or("<none>");
    EXPECT_EQ(f.text, c.text) << c.found.value_or("<none>");
  }
}

// Kind words match after trimming and regardless of case, as full names or single letters;
// unmatched words such as census, births and the empty string are dropped, and repeats are kept in
// order.
TEST(NotesSearches, KindWords) {
  std::vector<std::string> words = {"Birth", " M ",    "s", "death", "births",  "D",
                                    "birth", "census", "",  "B",     "MARRIAGE"};
  EXPECT_EQ(search_kind_iter(words),
            (std::vector<SearchKind>{SearchKind::Birth, SearchKind::Marriage, SearchKind::Marriage, SearchKind::Death,
                                     SearchKind::Death, SearchKind::Birth, SearchKind::Birth, SearchKind::Marriage}));
}

// An entry is dropped when it holds nothing after conversion: unknown kind words, blank found
// values, empty links and a blank portal or date count as nothing. A portal of ~ is text, an
// unknown key is content, and a from/to pair is kept even when from is after to.
TEST(NotesSearches, EntriesThatCarryNothingAreLeftOut) {
  EXPECT_TRUE(convert("searches:\n  -\n  - {}\n  - kinds: [census]\n"
                      "  - found: '  '\n  - found: '[[]]'\n  - found: '[[#x]]'\n"
                      "  - portal: '  '\n  - date: ' '\n")
                  .empty());
  auto kept = convert("searches:\n  - portal: ~\n  - mine: 1\n  - from: 1900\n    to: 1800\n");
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].portal, "~");
  EXPECT_TRUE(kept[1].extra.contains("mine"));
  EXPECT_EQ(kept[2].from, 1900);
  EXPECT_EQ(kept[2].to, 1800);
}

// Portal and place are trimmed while date and note keep their spaces; kinds keep order and
// repeats; a labelled link keeps only the source id.
TEST(NotesSearches, WholeEntry) {
  auto out = convert(
      "searches:\n"
      "  - {}\n"
      "  - date: ' 1900 '\n    portal: '  FamilySearch '\n    place: ' Kraków '\n"
      "    kinds: [b, d, b]\n    found: '[[S_Parish book|PB]]'\n    note: ' n '\n"
      "  - found: nothing useful\n");
  ASSERT_EQ(out.size(), 2u);
  ResearchSearch want;
  want.date = " 1900 ";
  want.portal = "FamilySearch";
  want.place = "Kraków";
  want.kinds = {SearchKind::Birth, SearchKind::Death, SearchKind::Birth};
  want.found = SearchFound::source_ref("S_Parish book");
  want.note = " n ";
  EXPECT_EQ(out[0], want);
  EXPECT_EQ(out[1].found, SearchFound::free_text("nothing useful"));
}
