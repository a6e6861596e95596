/*
 * Tests a reader that fills a plain struct from a YAML mapping through a constant table of rows,
 * one per member. `read_card` parses the text, and inside `read_document` hands the root, the
 * table, the target `Card` and an optional `ExtraKeys` sink to `read_fields`. A filter keeps the
 * key `type` out of the sink. The cases check which alternative keys feed a row, which errors come
 * back for repeated, missing and misread fields, and whether undeclared keys are kept or passed
 * over.
 */
#include "yaml/field_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace zr::yaml {
namespace {

struct Card {
  std::string name;
  std::optional<std::string> place;
  std::vector<std::string> tags;
  ExtraKeys extra;
};

// A row's index is its place in this array: name 0, place 1, tags 2. The identify check below
// relies on place being 1. Only `name` is required, and `title` counts as the same field.
constexpr FieldRow<Card> kCardRows[] = {
    field<&Card::name, read_text>("name", {"title"}).required(),
    field<&Card::place, read_optional_text>("place", {"town", "city"}),
    field<&Card::tags, read_text_list>("tags"),
};

const FieldTable<Card>& card_fields() {
  // Built once on first call and shared by every test, so the rows stay fixed for the whole run.
  static const FieldTable<Card> table(kCardRows);
  return table;
}

// `keep_extra`: whether undeclared keys are kept; `type` is never kept.
Result<Card> read_card(std::string_view text, bool keep_extra = true) {
  Card card;
  auto doc = Document::parse(text);
  auto done = read_document(doc, [&](const Reader& root) {
    // A null extra pointer makes undeclared keys be read over and dropped. The filter returns
    // false only for `type`, so that key never reaches the sink even when extras are kept.
    return read_fields(root, "struct Card", card_fields(), card, keep_extra ? &card.extra : nullptr,
                       [](std::string_view key, const Reader&) { return key != "type"; });
  });
  if (!done) return std::unexpected(std::move(done).error());
  return card;
}

// Each row reads its own key and every other key it names into its member,
// and counts them as one field.
TEST(FieldTable, ReadsEachKeyIntoItsRow) {
  // Here `tags` is the expected element count, not the list itself.
  struct Case {
    std::string_view text;
    std::string_view name;
    std::optional<std::string> place;
    std::size_t tags;
  } cases[] = {
      {"name: Ann\n", "Ann", std::nullopt, 0},
      {"title: Ann\ntown: Ulm\n", "Ann", "Ulm", 0},
      {"city: Ulm\nname: Ann\ntags: [a, b]\n", "Ann", "Ulm", 2},
      {"place: ~\nname: Ann\n", "Ann", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    auto card = read_card(c.text);
    ASSERT_TRUE(card) << c.text << " -> " << card.error().text();
    EXPECT_EQ(card->name, c.name) << c.text;
    EXPECT_EQ(card->place, c.place) << c.text;
    EXPECT_EQ(card->tags.size(), c.tags) << c.text;
  }
}

TEST(FieldTable, RepeatedMissingAndMisreadFieldsAreRejected) {
  // Each message is found with `find`, so a path prefix or a position may surround it. A name plus
  // its alternative key, or two alternatives of one row, are reported as a duplicate of the row's
  // own key.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"name: a\ntitle: b\n", "duplicate field `name`"},
      {"name: a\ntown: x\ncity: y\n", "duplicate field `place`"},
      {"town: x\n", "missing field `name`"},
      {"", "missing field `name`"},
      {"name: [a]\n", "name: invalid type: sequence, expected a string"},
      {"[a]\n", "invalid type: sequence, expected struct Card"},
  };
  for (const auto& [text, message] : cases) {
    auto card = read_card(text);
    ASSERT_FALSE(card) << text;
    EXPECT_NE(card.error().text().find(message), std::string::npos) << text << " -> " << card.error().text();
  }
}

TEST(FieldTable, UndeclaredKeysAreKeptOrReadOver) {
  // `note` is kept and `type` is filtered, so the sink holds exactly one key.
  auto kept = read_card("name: a\nnote: x\ntype: person\n");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->extra.size(), 1u);
  EXPECT_TRUE(kept->extra.map().contains("note"));
  auto dropped = read_card("name: a\nnote: x\n", false);
  ASSERT_TRUE(dropped);
  EXPECT_TRUE(dropped->extra.empty());

  auto doc = Document::parse("city: x\n");
  ReadContext ctx(doc);
  // `identify` works on the key node alone: `city` is an alternative of the place row, so it
  // yields field 1.
  auto walked = for_each_entry(Reader::root(ctx), [](const Reader& key, const Reader&) -> Result<void> {
    auto k = card_fields().identify(key);
    EXPECT_TRUE(k && k->field == 1);
    return {};
  });
  EXPECT_TRUE(walked);
}

}  // namespace
}  // namespace zr::yaml
