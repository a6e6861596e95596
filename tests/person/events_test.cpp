/*
 * Tests how event entries from front matter become Events: mapping the kind word to an EventKind
 * and a label, dropping entries without a kind, trimming and resolving links in the other fields,
 * and building or updating birth and death events from their flat keys. entry and cite build
 * minimal inputs so each case sets only what it checks.
 */
#include <gtest/gtest.h>

#include "person/events.h"

using namespace zr;
using namespace zr::person;

namespace {

using OS = std::optional<std::string>;

EventFm entry(OS kind, OS type = {}) {
  EventFm fm;
  fm.kind = std::move(kind);
  fm.type = std::move(type);
  return fm;
}

CitationFm cite(std::string source) {
  CitationFm fm;
  fm.source = std::move(source);
  return fm;
}

}  // namespace

// Kind words match only exactly in lowercase after trimming. An unknown word becomes Other
// labelled with the trimmed word, and its type is ignored, as christening with Church shows. For a
// known kind, other included, a non-blank type gives the trimmed label and a blank one none.
TEST(PersonEvents, KindAndLabel) {
  struct Case {
    OS kind;
    OS type;
    EventKind want;
    OS label;
  } cases[] = {
      {"birth", {}, EventKind::Birth, {}},
      {"census", {}, EventKind::Census, {}},
      {"marriage_settlement", {}, EventKind::MarriageSettlement, {}},
      {"  birth \t", {}, EventKind::Birth, {}},
      {"ordination", {}, EventKind::Ordination, {}},
      {"Birth", {}, EventKind::Other, "Birth"},
      {"BIRTH", {}, EventKind::Other, "BIRTH"},
      {"marriage_banns", {}, EventKind::Other, "marriage_banns"},
      {"marriage bann", {}, EventKind::Other, "marriage bann"},
      {"christening", {}, EventKind::Other, "christening"},
      {"christening", "Church", EventKind::Other, "christening"},
      {" christening ", {}, EventKind::Other, "christening"},
      {"other", "Naming ceremony", EventKind::Other, "Naming ceremony"},
      {"other", {}, EventKind::Other, {}},
      {"other", "   ", EventKind::Other, {}},
      {"burial", " Sea burial ", EventKind::Burial, "Sea burial"},
      {"burial", "  ", EventKind::Burial, {}},
  };
  for (const auto& c : cases) {
    auto e = convert_event(entry(c.kind, c.type));
    ASSERT_TRUE(e) << *c.kind;
    EXPECT_EQ(e->kind, c.want) << *c.kind;
    EXPECT_EQ(e->label, c.label) << *c.kind;
  }
}

// Pins two enum values and checks that every EventKind and AttributeKind converts to its word and
// back, so a reordered enum or a clashing word fails here.
TEST(PersonEvents, KindWordsRoundTrip) {
  EXPECT_EQ(static_cast<int>(EventKind::Census), 12);
  EXPECT_EQ(static_cast<int>(EventKind::MarriageSettlement), 18);
  EXPECT_EQ(event_kind_word(EventKind::MarriageBann), "marriage_bann");
  for (int i = 0; i < kEventKindCount; ++i) {
    auto k = static_cast<EventKind>(i);
    EXPECT_EQ(event_kind_from_word(event_kind_word(k)), k) << i;
  }
  EXPECT_EQ(attribute_kind_word(AttributeKind::NationalOrigin), "national_origin");
  for (int i = 0; i < kAttributeKindCount; ++i) {
    auto k = static_cast<AttributeKind>(i);
    EXPECT_EQ(attribute_kind_from_word(attribute_kind_word(k)), k) << i;
  }
}

// A date, a place and sources do not save an entry without a kind, and a blank kind counts as
// none; convert_events keeps the surviving entries in input order.
TEST(PersonEvents, NoKindNoEvent) {
  EventFm full = entry({});
  full.date = "1850";
  full.place = "Paris";
  full.sources.push_back(cite("S1"));
  EXPECT_FALSE(convert_event(full));
  full.kind = "   ";
  EXPECT_FALSE(convert_event(full));

  std::vector<EventFm> list = {entry("census"), full, entry("burial")};
  std::vector<Event> out = convert_events(std::move(list));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, EventKind::Census);
  EXPECT_EQ(out[1].kind, EventKind::Burial);
}

// In with, links resolve to their target, plain names are trimmed, and empty strings and
// heading-only links drop out, while a repeated I12 stays twice. A blank date or cause becomes
// absent, and the empty-link source is dropped from citations.
TEST(PersonEvents, FieldsWithAndPlace) {
  EventFm fm = entry("residence");
  fm.with = {"[[I12|John]]", "Mary Smith", "", "[[#x]]", "  Ann  ", "[[I12]]"};
  fm.date = "  ";
  fm.value = " v ";
  fm.note = "n";
  fm.cause = " ";
  fm.age = "42";
  fm.agency = "a";
  fm.address = " addr ";
  fm.place = "[[L12|Kraków]]";
  fm.sources = {cite("[[]]"), cite("S2")};
  fm.extra.emplace("custom", yaml::YamlValue::string("c"));
  Event e = *convert_event(std::move(fm));
  EXPECT_EQ(e.with, (std::vector<std::string>{"I12", "Mary Smith", "Ann", "I12"}));
  EXPECT_FALSE(e.date);
  EXPECT_EQ(e.value, "v");
  EXPECT_EQ(e.note, "n");
  EXPECT_FALSE(e.cause);
  EXPECT_EQ(e.age, "42");
  EXPECT_EQ(e.address, "addr");
  EXPECT_EQ(e.place, (PlaceRef{"Kraków", "L12"}));
  ASSERT_EQ(e.citations.size(), 1u);
  EXPECT_EQ(e.citations[0].source.text, "S2");
  EXPECT_EQ(e.extra.size(), 1u);

  // A labelled link gives the label as text and the target as id; an empty link or a blank label
  // gives no place, and a bare link keeps its target as text with no id.
  struct PlaceCase {
    const char* text;
    std::optional<PlaceRef> want;
  } places[] = {
      {"[[Paris]]", PlaceRef{"Paris", {}}},
      {"[[]]", std::nullopt},
      {"[[L12|  ]]", std::nullopt},
      {"[[L12]]", PlaceRef{"L12", {}}},
  };
  for (const auto& p : places) {
    EventFm pe = entry("birth");
    pe.place = p.text;
    EXPECT_EQ(convert_event(std::move(pe))->place, p.want) << p.text;
  }
}

// A vital event exists once a date or a place is given, and the date is kept as written, even when
// empty or blank.
TEST(PersonEvents, VitalEvent) {
  EXPECT_FALSE(build_vital_event(EventKind::Birth, {}, {}));
  auto spaces = build_vital_event(EventKind::Birth, "  ", {});
  ASSERT_TRUE(spaces);
  EXPECT_EQ(spaces->date, "  ");
  EXPECT_EQ(build_vital_event(EventKind::Death, "", {})->date, "");
  auto placed = build_vital_event(EventKind::Death, {}, PlaceRef{"Paris", {}});
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->kind, EventKind::Death);
  EXPECT_FALSE(placed->date);
}

// Only non-blank note, cause, age and the two further values count. When any counts, the event is
// created if needed and all five fields are replaced at once, so the earlier cause is cleared;
// when none counts, the slot is left as it was.
TEST(PersonEvents, VitalDetails) {
  std::optional<Event> slot;
  apply_vital_event_details(slot, EventKind::Birth, "  ", {}, {}, "\t", {});
  EXPECT_FALSE(slot);

  apply_vital_event_details(slot, EventKind::Birth, {}, "fever", {}, {}, {});
  ASSERT_TRUE(slot);
  Event want = Event::empty(EventKind::Birth);
  want.cause = "fever";
  EXPECT_EQ(*slot, want);

  // Kept as written; all five replaced together.
  apply_vital_event_details(slot, EventKind::Birth, " a note ", {}, " 3 ", {}, {});
  EXPECT_EQ(slot->note, " a note ");
  EXPECT_FALSE(slot->cause);
  EXPECT_EQ(slot->age, " 3 ");

  Event before = *slot;
  apply_vital_event_details(slot, EventKind::Birth, " ", {}, {}, {}, "");
  EXPECT_EQ(*slot, before);
}
