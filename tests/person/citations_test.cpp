/*
 * Tests how a citation entry read from front matter becomes a Citation: how its source string is
 * classed as a reference or free text, when an entry yields nothing, how a certainty maps to a
 * quality, which texts are trimmed, and how citations attach to a birth or death event.
 */
#include <gtest/gtest.h>

#include "person/citations.h"

using namespace zr;
using namespace zr::person;

namespace {

// Builds an entry with only a source, all other fields left at their defaults.
CitationFm entry(std::optional<std::string> source) {
  CitationFm fm;
  fm.source = std::move(source);
  return fm;
}

}  // namespace

// A reference is S followed by digits, bare, inside @ signs or inside a wiki link whose heading is
// dropped; S_ followed by more text and any non-empty text between @ signs also count. Lowercase
// s, trailing letters, a lone S or S_, an unclosed @ and an empty @@ stay free text. A label after
// the pipe is kept, trimmed, even on free text, an empty label is dropped, and surrounding
// whitespace, including a no-break space, is trimmed.
TEST(PersonCitations, SourceForms) {
  using K = CitationSource::Kind;
  struct Case {
    const char* source;
    K kind;
    const char* text;
    std::optional<std::string> label;
  } cases[] = {
      {"S12", K::Reference, "S12", {}},
      {"@S12@", K::Reference, "S12", {}},
      {"[[S12]]", K::Reference, "S12", {}},
      {"[[@S12@]]", K::Reference, "S12", {}},
      {"[[S12#p. 4]]", K::Reference, "S12", {}},
      {"[[S12|Parish register]]", K::Reference, "S12", "Parish register"},
      {"S_Parish book 1850", K::Reference, "S_Parish book 1850", {}},
      {"@Some text@", K::Reference, "Some text", {}},
      {"@ @", K::Reference, " ", {}},
      {"s12", K::FreeText, "s12", {}},
      {"S", K::FreeText, "S", {}},
      {"S_", K::FreeText, "S_", {}},
      {"S12a", K::FreeText, "S12a", {}},
      {"S1_2", K::FreeText, "S1_2", {}},
      {"@", K::FreeText, "@", {}},
      {"@@", K::FreeText, "@@", {}},
      {"@S12", K::FreeText, "@S12", {}},
      {"[[Parish book]]", K::FreeText, "[[Parish book]]", {}},
      {"[[Parish book|PB]]", K::FreeText, "[[Parish book|PB]]", "PB"},
      {"  [[S12| PB ]] \t", K::Reference, "S12", "PB"},
      {" \xC2\xA0Parish book ", K::FreeText, "Parish book", {}},
      {"[[S12|]]", K::Reference, "S12", {}},
  };
  for (const auto& c : cases) {
    auto cit = convert_citation(entry(c.source));
    ASSERT_TRUE(cit) << c.source;
    EXPECT_EQ(cit->source.kind, c.kind) << c.source;
    EXPECT_EQ(cit->source.text, c.text) << c.source;
    EXPECT_EQ(cit->label, c.label) << c.source;
  }
}

// An entry whose source is missing, blank or a wiki link with an empty target yields nothing; the
// list form skips such entries and keeps the rest in order.
TEST(PersonCitations, EntriesWithoutSourceAreLeftOut) {
  for (std::optional<std::string> s :
       {std::optional<std::string>{}, std::optional<std::string>{"  "}, std::optional<std::string>{"[[]]"},
        std::optional<std::string>{"[[|x]]"}, std::optional<std::string>{"[[#x]]"}}) {
    EXPECT_FALSE(convert_citation(entry(s))) << s.value_or("<none>");
  }
  std::vector<CitationFm> list = {entry("S1"), entry("[[]]"), entry("Book"), entry({})};
  std::vector<Citation> out = convert_citations(std::move(list));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].source, CitationSource::reference("S1"));
  EXPECT_EQ(out[1].source, CitationSource::free_text("Book"));
}

// After trimming, the digits 0 to 4 give that quality and the exact lowercase words primary,
// secondary, questionable and unreliable give 3 down to 0. Anything else, including a padded 03, a
// capitalised word or no certainty, gives 4.
TEST(PersonCitations, Quality) {
  struct Case {
    std::optional<std::string> certainty;
    std::uint8_t quality;
  } cases[] = {
      {"0", 0},
      {"1", 1},
      {"2", 2},
      {"3", 3},
      {"4", 4},
      {"x", 4},
      {"03", 4},
      {"Primary", 4},
      {"high", 4},
      {std::nullopt, 4},
      {"primary", 3},
      {"secondary", 2},
      {"questionable", 1},
      {"unreliable", 0},
      {"  primary ", 3},
      {" unreliable\t", 0},
      {" 2 ", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(citation_quality(c.certainty), c.quality) << c.certainty.value_or("<none>");
  }
}

// Page, date and event are trimmed, and a blank note, text or role becomes absent. Unknown keys
// pass into extra, and with no certainty the quality is kQualityUnknown.
TEST(PersonCitations, TextsTrimmedAndBlankAbsent) {
  CitationFm fm = entry("S1");
  fm.page = " p. 4 ";
  fm.note = "  ";
  fm.date = "1850";
  fm.text = "\t";
  fm.event = " BIRT";
  fm.role = " ";
  fm.extra.emplace("type", yaml::YamlValue::string("x"));
  Citation c = *convert_citation(std::move(fm));
  EXPECT_EQ(c.page, "p. 4");
  EXPECT_FALSE(c.note);
  EXPECT_EQ(c.date, "1850");
  EXPECT_FALSE(c.text);
  EXPECT_EQ(c.event, "BIRT");
  EXPECT_FALSE(c.role);
  EXPECT_EQ(c.extra.size(), 1u);
  EXPECT_EQ(c.quality, kQualityUnknown);
}

// The event is created only when at least one of the entries converts; two unusable entries leave
// the slot empty.
TEST(PersonCitations, AttachToVitalEvent) {
  std::optional<Event> slot;
  attach_vital_event_citations(slot, EventKind::Birth, {entry("[[]]"), entry({})});
  EXPECT_FALSE(slot);

  attach_vital_event_citations(slot, EventKind::Birth, {entry("[[]]"), entry("S3")});
  ASSERT_TRUE(slot);
  Event want = Event::empty(EventKind::Birth);
  want.citations.push_back(*convert_citation(entry("S3")));
  EXPECT_EQ(*slot, want);

  // An existing event keeps its citations when none results, else they are replaced.
  attach_vital_event_citations(slot, EventKind::Birth, {});
  EXPECT_EQ(slot->citations.size(), 1u);
  attach_vital_event_citations(slot, EventKind::Birth, {entry("S4"), entry("S5")});
  ASSERT_EQ(slot->citations.size(), 2u);
  EXPECT_EQ(slot->citations[0].source.text, "S4");
}
