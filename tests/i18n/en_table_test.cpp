/*
 * Checks the embedded English UI string document against the key tables and texts in testdata. The
 * document is parsed once into a shared catalog, and the expected keys are built from each table's
 * space-separated key list, prefixed by the table's name. The tests compare the two key sets in
 * both directions and check chosen texts word for word. They also check that every plural group is
 * complete, that each text is one line with no repeated placeholder, and the document's outward
 * shape: its first line, its final newline, no carriage returns, and one header line per table.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/en_table_data.h"
#include "i18n/i18n.h"
#include "resources/embedded.h"

namespace zr::i18n {
namespace {

const StringCatalog& embedded_catalog() {
  // A function-local static is built on first use and then shared by every test in this file, so
  // the document is parsed only once per run.
  static const StringCatalog catalog = build_string_catalog(resources::ui_strings_en());
  return catalog;
}

// Splits each table's keys on single spaces and joins each word to the table's name, so a table
// "theme" with keys "light dark" gives "theme.light" and "theme.dark". Two spaces in a row would
// yield the key "theme." with an empty name.
std::vector<std::string> expected_keys() {
  std::vector<std::string> keys;
  for (const auto& table : testdata::kTableKeys) {
    std::string_view rest = table.keys;
    while (!rest.empty()) {
      const std::size_t space = rest.find(' ');
      keys.push_back(std::string(table.table) + "." + std::string(rest.substr(0, space)));
      // When no space remains, substr with npos takes the last word whole, and emptying rest ends
      // the loop.
      rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
    }
  }
  return keys;
}

// The listed keys must hold no duplicates, which the set's size equalling the vector's size
// proves. The catalog must hold every listed key and no key beyond them.
TEST(I18nEnTable, HoldsEveryKeyAndNothingElse) {
  const auto keys = expected_keys();
  ASSERT_FALSE(keys.empty());
  const std::set<std::string> listed(keys.begin(), keys.end());
  ASSERT_EQ(listed.size(), keys.size()) << "a key listed twice";
  const auto& catalog = embedded_catalog();
  for (const auto& key : keys) EXPECT_TRUE(catalog.texts.contains(key)) << "missing " << key;
  for (const auto& [key, text] : catalog.texts) EXPECT_TRUE(listed.contains(key)) << "not listed " << key;
  // A table header is no key of its own; the lone status key beside its
  // namesake is.
  EXPECT_FALSE(catalog.texts.contains("quality"));
  EXPECT_FALSE(catalog.texts.contains("reports.desc"));
  EXPECT_TRUE(catalog.texts.contains("status.note_write_failed_many"));
  // Only the _many form of this stem exists, which is why the plural test drops this stem before
  // it checks the groups.
  EXPECT_FALSE(catalog.texts.contains("status.note_write_failed_one"));
}

// ASSERT_NE ends the test at the first missing key, so EXPECT_EQ never dereferences the end
// iterator.
TEST(I18nEnTable, GivenTextsStandWordForWord) {
  const auto& catalog = embedded_catalog();
  for (const auto& given : testdata::kGivenTexts) {
    auto it = catalog.texts.find(given.key);
    ASSERT_NE(it, catalog.texts.end()) << given.key;
    EXPECT_EQ(it->second, given.text) << given.key;
  }
  // The key keeps the word "bas" while its text reads "Bat".
  EXPECT_EQ(catalog.texts.at("event.bas_mitzvah"), "Bat mitzvah");
  // One plural group gets distinct singular and plural texts, while another uses the same text for
  // both forms.
  EXPECT_NE(catalog.texts.at("quality.spouse_age_gap_one"), catalog.texts.at("quality.spouse_age_gap_many"));
  EXPECT_EQ(catalog.texts.at("quality.parent_too_young_one"), catalog.texts.at("quality.parent_too_young_many"));
}

// Labels of the settings that config.toml carries; the desktop application
// shows them, and they name the settings the same way there.
TEST(I18nEnTable, SettingsLabelsStandWordForWord) {
  struct Case {
    std::string_view key;
    std::string_view text;
  } cases[] = {
      {"settings.copies", "Backups"},
      {"settings.copies_dir", "Folder for copies\xE2\x80\xA6"},
      {"graph.force_center", "Center gravity"},
      {"graph.force_repel", "Repel"},
      {"graph.force_link", "Link strength"},
      {"graph.force_link_dist", "Link distance"},
      {"duplicates.dismiss", "Dismiss"},
      {"duplicates.restore_dismissed", "Restore dismissed ({n})"},
      {"settings.theme", "Appearance"},
      {"theme.light", "Light"},
      {"theme.dark", "Dark"},
      {"theme.system", "System"},
      {"tree.marker", "Corner marker (bottom-right)"},
      {"tree.marker_none", "None"},
      {"tree.marker_sources", "Source status (green = cited, red = missing)"},
      {"tree.marker_brick", "Brick wall (no known parent)"},
      {"tree.marker_descendants", "Descendant count"},
      {"settings.name_display", "Display surnames as"},
      {"names.surname", "Married surname (as recorded)"},
      {"names.maiden", "Birth surname"},
      {"presence.all", "Show everyone"},
      {"presence.birth", "Only with a birth date"},
      {"presence.death", "Only with a death date"},
      {"presence.both", "Only with both dates (birth and death)"},
      {"settings.presence", "Presence on maps & snapshot"},
      {"settings.presence_span", "Assumed lifespan (yrs)"},
      {"settings.presence_hint",
       "Fills a missing date: someone with only a death appears this many years before it; someone with only a "
       "birth disappears this many years after."},
      {"settings.restore_layout", "Restore default panel layout"},
      {"settings.style", "Event colours"},
      {"style.birth", "Births"},
      {"style.death", "Deaths"},
      {"style.marriage", "Marriages"},
      {"style.migration", "Migrations"},
      {"style.other", "Other"},
  };
  // Each label must be present and match exactly; a missing key stops the test.
  const auto& texts = embedded_catalog().texts;
  for (const auto& c : cases) {
    auto it = texts.find(c.key);
    ASSERT_NE(it, texts.end()) << c.key;
    EXPECT_EQ(it->second, c.text) << c.key;
  }
}

// A key with a plural ending belongs to a group of all three endings; the
// lone status key beside its namesake is no group.
TEST(I18nEnTable, PluralGroupsAreCompleteAndFewEqualsMany) {
  constexpr std::string_view kForms[] = {"_one", "_few", "_many"};
  const auto& texts = embedded_catalog().texts;
  std::set<std::string> stems;
  for (const auto& [key, text] : texts) {
    for (std::string_view form : kForms) {
      // Any key ending in one of the forms contributes its stem, e.g. "quality.spouse_age_gap_one"
      // gives "quality.spouse_age_gap".
      if (key.ends_with(form)) stems.insert(key.substr(0, key.size() - form.size()));
    }
  }
  // Erased because this stem exists only with _many, and it would otherwise fail the completeness
  // check.
  stems.erase("status.note_write_failed");
  ASSERT_FALSE(stems.empty());
  for (const std::string& stem : stems) {
    for (std::string_view form : kForms) EXPECT_TRUE(texts.contains(stem + std::string(form))) << stem << form;
    // Guarded because the EXPECT above does not stop the test, and at() would throw for a form
    // that is missing.
    if (texts.contains(stem + "_few") && texts.contains(stem + "_many")) {
      EXPECT_EQ(texts.at(stem + "_few"), texts.at(stem + "_many")) << stem;
    }
  }
}

TEST(I18nEnTable, TextsAreSingleLinesWithDistinctPlaceholders) {
  // Matches lowercase letters and underscores in braces, such as "{n}". A placeholder with
  // capitals or digits is not seen by this check.
  static const std::regex placeholder(R"(\{[a-z_]+\})");
  for (const auto& [key, text] : embedded_catalog().texts) {
    EXPECT_EQ(text.find('\n'), std::string::npos) << key;
    std::set<std::string> seen;
    // set::insert reports false for a second match, so a text such as "{n} of {n}" fails here.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
      EXPECT_TRUE(seen.insert(it->str()).second) << key << " repeats " << it->str();
  }
}

TEST(I18nEnTable, DocumentShape) {
  const std::string_view doc = resources::ui_strings_en();
  ASSERT_FALSE(doc.empty());
  EXPECT_FALSE(doc.starts_with("\xEF\xBB\xBF"));
  EXPECT_TRUE(doc.starts_with("# "));
  EXPECT_TRUE(doc.ends_with("\n"));
  EXPECT_EQ(doc.find('\r'), std::string_view::npos);
  std::size_t headers = 0;
  // Walks the document line by line and counts lines whose first character is '['. An empty line
  // begins with '\n' and is not counted, and an indented header would not be counted either.
  for (std::size_t at = 0; at < doc.size();) {
    const std::size_t end = doc.find('\n', at);
    if (doc[at] == '[') ++headers;
    at = end == std::string_view::npos ? doc.size() : end + 1;
  }
  // Exactly one header per table listed in kTableKeys.
  EXPECT_EQ(headers, std::size(testdata::kTableKeys));
}

}  // namespace
}  // namespace zr::i18n
