// The kinds' words and English names.
#include "model/model.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

// One table serves the export's TYPE lines and the reports: the names where
// the word alone would not say it (two words, a plural, another spelling).
TEST(EventKinds, WordsAndEnglishNames) {
  struct Case {
    EventKind kind;
    const char* word;
    const char* english;
  } cases[] = {
      {EventKind::Birth, "birth", "Birth"},
      {EventKind::Marriage, "marriage", "Marriage"},
      {EventKind::MarriageBann, "marriage_bann", "Marriage Banns"},
      {EventKind::MarriageSettlement, "marriage_settlement", "Marriage Settlement"},
      {EventKind::Residence, "residence", "Residence"},
      {EventKind::FirstCommunion, "first_communion", "First Communion"},
      {EventKind::BarMitzvah, "bar_mitzvah", "Bar Mitzvah"},
      {EventKind::BasMitzvah, "bas_mitzvah", "Bat Mitzvah"},
      {EventKind::Ordination, "ordination", "Ordination"},
      {EventKind::Other, "other", "Other"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(event_kind_word(c.kind), c.word) << c.word;
    EXPECT_EQ(event_kind_english_name(c.kind), c.english) << c.word;
  }
}

}  // namespace
}  // namespace zr
