// Settings texts and what they read as: accepted with the fields that
// matter, or rejected as a whole.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "config/config.h"
#include "config/settings_fields.h"

using namespace zr::config;

namespace {

using Check = std::function<void(const AppConfig&)>;

// One named settings text, paired with what reading it must yield.
struct Case {
  const char* name;
  const char* text;
  Check check;  // empty: the document is rejected
};

// Every case runs even after others fail. A rejected expectation skips the check. For an accepted
// one, the ASSERT stops only that case and shows the reader's message.
void run_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    // Tags each failure in the loop body with the case name, since all cases share one test.
    SCOPED_TRACE(c.name);
    auto read = parse_app_config(c.text);
    if (!c.check) {
      EXPECT_FALSE(read.has_value()) << "accepted";
      continue;
    }
    ASSERT_TRUE(read.has_value()) << read.error().message;
    c.check(*read);
  }
}

// Compares the whole record, so any field that a stray key set would show up.
const Check kIsDefault = [](const AppConfig& c) { EXPECT_EQ(c, default_app_config()); };
// A default-constructed std::function is empty, which run_cases reads as "must be rejected".
const Check kRejected;

// The expected result when a double beyond the float range is narrowed.
constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace

TEST(ConfigAppConfig, DefaultRecord) {
  AppConfig d = default_app_config();
  // Every optional field starts absent and every list empty, yet anonymizes_living is true, so a
  // missing switch counts as on.
  EXPECT_FALSE(d.vault_path || d.backup || d.theme || d.anonymize_living_on_export || d.site_tree_gens);
  EXPECT_TRUE(d.vaults.empty() && d.dismissed_duplicates.empty() && d.app.empty());
  EXPECT_EQ(d.tree_marker, TreeMarker::None);
  EXPECT_EQ(d.name_display, NameDisplay::Surname);
  EXPECT_FALSE(d.place_data_prompted);
  EXPECT_EQ(d.presence, (Presence{60, PresenceMode::All}));
  EXPECT_TRUE(anonymizes_living(d));
}

TEST(ConfigAppConfig, TopLevelKeys) {
  // Unknown keys, and keys in another case, are ignored. One ill-typed value rejects the whole
  // text, even next to valid keys. presence is the exception: it falls back to its default
  // instead. site_tree_gens takes integers from 0 to 4294967295, the u32 range, and nothing
  // written as a float or a string.
  run_cases({
      {"empty document", "", kIsDefault},
      {"only undeclared keys", "colour = 5\n[window]\nx = 1\ny = [1, 2]\n", kIsDefault},
      {"upper-case key is undeclared", "THEME = \"dark\"\n", kIsDefault},
      {"section tree is not tree_horizontal", "[tree]\nhorizontal = true\n", kIsDefault},
      {"privacy switch off", "anonymize_living_on_export = false\n",
       [](const AppConfig& c) {
         // An explicit false is stored as a present optional, and only then does anonymizes_living
         // report false.
         EXPECT_EQ(c.anonymize_living_on_export, false);
         EXPECT_FALSE(anonymizes_living(c));
       }},
      {"privacy switch on", "anonymize_living_on_export = true\n",
       [](const AppConfig& c) { EXPECT_TRUE(anonymizes_living(c)); }},
      {"privacy switch as string", "anonymize_living_on_export = \"false\"\n", kRejected},
      {"bad theme beside the switch", "theme = \"blue\"\nanonymize_living_on_export = false\n", kRejected},
      {"site_tree_gens largest", "site_tree_gens = 4294967295\n",
       [](const AppConfig& c) { EXPECT_EQ(c.site_tree_gens, 4294967295u); }},
      {"site_tree_gens too large", "site_tree_gens = 4294967296\n", kRejected},
      {"site_tree_gens negative", "site_tree_gens = -1\n", kRejected},
      {"site_tree_gens float", "site_tree_gens = 3.0\n", kRejected},
      {"site_tree_gens string", "site_tree_gens = \"3\"\n", kRejected},
      {"keybindings empty", "keybindings = {}\n",
       [](const AppConfig& c) {
         // An empty table makes keybindings present but empty, unlike a text without the key.
         ASSERT_TRUE(c.keybindings.has_value());
         EXPECT_TRUE(c.keybindings->empty());
       }},
      {"keybindings section", "[keybindings]\nsave = \"Ctrl+S\"\n\"quit all\" = \"Ctrl+Q\"\n",
       [](const AppConfig& c) {
         // Quoted keys keep their spaces, and every value must be a string, as the number case
         // shows.
         EXPECT_EQ(c.keybindings, (TextMap{{"save", "Ctrl+S"}, {"quit all", "Ctrl+Q"}}));
       }},
      {"keybindings with a number", "[keybindings]\nsave = 1\n", kRejected},
      {"keybindings as a date-time", "keybindings = 1979-05-27T07:32:00.5-07:30\n",
       [](const AppConfig& c) {
         // A date-time where a string map is expected is read as a one-entry map under this
         // reserved key, with the date-time as text.
         EXPECT_EQ(c.keybindings, (TextMap{{"$__toml_private_datetime", "1979-05-27T07:32:00.5-07:30"}}));
       }},
      {"keybindings as a string", "keybindings = \"x\"\n", kRejected},
      {"app keeps any value, date-time too", "[app]\nwhen = 1979-05-27T07:32:00Z\nn = 1\nlist = [1, \"a\"]\n",
       [](const AppConfig& c) {
         // The app table keeps each value with its TOML type, including date-times and mixed
         // arrays, but app itself must be a table.
         ASSERT_EQ(c.app.size(), 3u);
         EXPECT_TRUE(c.app["when"].is_date_time());
         EXPECT_EQ(c.app["n"].value<std::int64_t>(), 1);
         EXPECT_TRUE(c.app["list"].is_array());
       }},
      {"app as a number", "app = 5\n", kRejected},
      {"app as a date-time", "app = 1979-05-27\n", kRejected},
      {"empty vault_path is present", "vault_path = \"\"\n",
       [](const AppConfig& c) {
         // An empty string still counts as set.
         ASSERT_TRUE(c.vault_path.has_value());
         EXPECT_TRUE(c.vault_path->empty());
       }},
      {"texts untrimmed", "language = \" pl \"\nfounder = \"@I1@\"\nmap_country = \"\"\n",
       [](const AppConfig& c) {
         // Texts are stored exactly as written, with no trimming or content check.
         EXPECT_EQ(c.language, " pl ");
         EXPECT_EQ(c.founder, "@I1@");
         EXPECT_EQ(c.map_country, "");
       }},
      {"text key as integer", "language = 5\n", kRejected},
      {"flags", "autocommit = true\ntree_horizontal = false\ntree_relation_labels = true\nplace_data_prompted = true\n",
       [](const AppConfig& c) {
         // An unwritten flag such as tree_portraits stays absent instead of turning false, and
         // flags accept only TOML booleans.
         EXPECT_EQ(c.autocommit, true);
         EXPECT_EQ(c.tree_horizontal, false);
         EXPECT_EQ(c.tree_relation_labels, true);
         EXPECT_TRUE(c.place_data_prompted);
         EXPECT_FALSE(c.tree_portraits.has_value());
       }},
      {"flag as integer", "tree_portraits = 1\n", kRejected},
      {"flag as word", "autocommit = \"true\"\n", kRejected},
      {"place_data_prompted as string", "place_data_prompted = \"no\"\n", kRejected},
      {"presence as string leaves the file accepted", "presence = \"All\"\nlanguage = \"en\"\n",
       [](const AppConfig& c) {
         // A presence of the wrong shape leaves the default Presence and does not stop the
         // following keys from being read.
         EXPECT_EQ(c.presence, Presence{});
         EXPECT_EQ(c.language, "en");
       }},
      {"presence span as text", "[presence]\nspan = \"60\"\nmode = \"BothRequired\"\n",
       [](const AppConfig& c) { EXPECT_EQ(c.presence, Presence{}); }},
      {"key written twice", "language = \"en\"\nlanguage = \"pl\"\n", kRejected},
      {"table written twice", "[backup]\ndir = \"a\"\n[backup]\nkeep_last = 1\n", kRejected},
      {"not TOML", "theme = \n", kRejected},
  });
}

TEST(ConfigAppConfig, ChoiceWords) {
  // A choice is a lowercase snake_case word. It is given either as a string or as a table whose
  // one key is that word, with an empty table or empty array as its value. A lone [theme.dark]
  // header builds such a table. Words match exactly, so case, spacing and hyphens matter, and any
  // other value type rejects the text.
  auto theme_is = [](Theme t) { return [t](const AppConfig& c) { EXPECT_EQ(c.theme, t); }; };
  run_cases({
      {"string", "theme = \"dark\"\n", theme_is(Theme::Dark)},
      {"inline table of empty table", "theme = { dark = {} }\n", theme_is(Theme::Dark)},
      {"inline table of empty array", "theme = { system = [] }\n", theme_is(Theme::System)},
      {"section", "[theme]\nlight = {}\n", theme_is(Theme::Light)},
      {"lone empty section", "[theme.dark]\n", theme_is(Theme::Dark)},
      {"capital", "theme = \"Dark\"\n", kRejected},
      {"trailing blank", "theme = \"dark \"\n", kRejected},
      {"hyphen for underscore", "tree_marker = \"brick-wall\"\n", kRejected},
      {"capital name display", "name_display = \"Surname\"\n", kRejected},
      {"empty table", "theme = {}\n", kRejected},
      {"two keys", "theme = { dark = {}, light = {} }\n", kRejected},
      {"word with true", "theme = { dark = true }\n", kRejected},
      {"word with array", "theme = { dark = [1] }\n", kRejected},
      {"word with table", "theme = { dark = { a = 1 } }\n", kRejected},
      {"word with string", "theme = { dark = \"\" }\n", kRejected},
      {"unknown word as key", "theme = { blue = {} }\n", kRejected},
      {"integer", "theme = 1\n", kRejected},
      {"boolean", "theme = true\n", kRejected},
      {"array", "theme = [\"dark\"]\n", kRejected},
      {"date-time", "theme = 1979-05-27\n", kRejected},
      {"capital switch beside bad word", "anonymize_living_on_export = false\ntheme = \"Dark\"\n", kRejected},
      {"tree marker and name display", "tree_marker = \"brick_wall\"\nname_display = { maiden = {} }\n",
       [](const AppConfig& c) {
         // Both choice keys can be set, one in each form, in the same text.
         EXPECT_EQ(c.tree_marker, TreeMarker::BrickWall);
         EXPECT_EQ(c.name_display, NameDisplay::Maiden);
       }},
      {"last tree marker", "tree_marker = \"descendants\"\n",
       [](const AppConfig& c) { EXPECT_EQ(c.tree_marker, TreeMarker::Descendants); }},
  });
}

TEST(ConfigAppConfig, PresenceNeverRejects) {
  struct P {
    const char* value;
    Presence expected;
  };
  const Presence def{};
  // Every text here is accepted. A table takes span as an i32 and mode as a capitalised word in
  // either choice form, and ignores other keys. An array takes span, then an optional mode. A
  // missing span gives 60 and a missing mode gives All. Any faulty part, such as span 3000000000
  // beyond i32 or mode "all", resets the whole Presence to {60, All} instead of keeping the good
  // part.
  const P cases[] = {
      {"{ span = 30 }", {30, PresenceMode::All}},
      {"{ mode = \"BothRequired\" }", {60, PresenceMode::BothRequired}},
      {"{ mode = { BirthRequired = {} } }", {60, PresenceMode::BirthRequired}},
      {"{ span = 30, colour = \"red\" }", {30, PresenceMode::All}},
      {"{ span = 30, mode = \"all\" }", def},
      {"{ span = 30, mode = \"Both\" }", def},
      {"{ span = 30.5 }", def},
      {"{ span = 60.0 }", def},
      {"{ span = 3000000000 }", def},
      {"{ span = -2147483648 }", {-2147483648, PresenceMode::All}},
      {"{ span = -5 }", {-5, PresenceMode::All}},
      {"{ span = 0, mode = \"DeathRequired\" }", {0, PresenceMode::DeathRequired}},
      {"[30, \"DeathRequired\"]", {30, PresenceMode::DeathRequired}},
      {"[30]", {30, PresenceMode::All}},
      {"[]", def},
      {"{}", def},
      {"[30, \"All\", 1]", def},
      {"[\"30\"]", def},
      {"\"All\"", def},
      {"30", def},
      {"true", def},
      {"1979-05-27", def},
  };
  for (const auto& p : cases) {
    SCOPED_TRACE(p.value);
    // language comes after presence, so each case also proves the rest of the file is still read.
    auto read = parse_app_config(std::string("presence = ") + p.value + "\nlanguage = \"en\"\n");
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(read->presence, p.expected);
    EXPECT_EQ(read->language, "en");
  }
}

TEST(ConfigAppConfig, VaultEntries) {
  // The second entry leaves managed and last_backup_at at the struct's defaults, which the reader
  // must produce when those keys are not written.
  const std::vector<VaultEntry> two{{.id = "a", .name = "A", .path = "/v/a", .managed = true, .last_backup_at = 5},
                                    {.id = "b", .name = "B", .path = "/v/b"}};
  auto vaults_are = [](std::vector<VaultEntry> expected) {
    return [expected](const AppConfig& c) { EXPECT_EQ(c.vaults, expected); };
  };
  // Entries may be tables, inline tables with keys in any order, or positional arrays of id, name,
  // path, managed and last_backup_at. The first three are required, and last_backup_at must be a
  // non-negative integer. Surplus array elements and unknown keys are ignored, and duplicate ids
  // stay separate entries. One faulty entry rejects the whole text, as does a single [vaults]
  // table or any element that is not a table or array.
  run_cases({
      {"empty array", "vaults = []\n", vaults_are({})},
      {"array of tables",
       "[[vaults]]\nid = \"a\"\nname = \"A\"\npath = \"/v/a\"\nmanaged = true\nlast_backup_at = 5\n"
       "[[vaults]]\nid = \"b\"\nname = \"B\"\npath = \"/v/b\"\n",
       vaults_are(two)},
      {"inline array",
       "vaults = [{ id = \"a\", name = \"A\", path = \"/v/a\", managed = true, last_backup_at = 5 },"
       " { path = \"/v/b\", name = \"B\", id = \"b\" }]\n",
       vaults_are(two)},
      {"array forms", "vaults = [[\"a\", \"A\", \"/v/a\", true, 5], [\"b\", \"B\", \"/v/b\"]]\n", vaults_are(two)},
      {"six elements, sixth a table", "vaults = [[\"a\", \"A\", \"/v/a\", true, 5, { x = 1 }]]\n",
       vaults_are({two[0]})},
      {"same id twice", "vaults = [[\"a\", \"A\", \"/1\"], [\"a\", \"A\", \"/2\"]]\n",
       vaults_are({{.id = "a", .name = "A", .path = "/1"}, {.id = "a", .name = "A", .path = "/2"}})},
      {"extra key", "[[vaults]]\nid = \"\"\nname = \"\"\npath = \"\"\ncolour = { r = 1 }\n",
       vaults_are({{.id = "", .name = "", .path = ""}})},
      {"last_backup_at zero", "vaults = [[\"a\", \"A\", \"/v/a\", false, 0]]\n",
       [](const AppConfig& c) { EXPECT_EQ(c.vaults.at(0).last_backup_at, 0u); }},
      {"no path", "[[vaults]]\nid = \"a\"\nname = \"A\"\n", kRejected},
      {"managed as string", "vaults = [[\"a\", \"A\", \"/v\", \"yes\"]]\n", kRejected},
      {"negative backup time", "vaults = [[\"a\", \"A\", \"/v\", false, -1]]\n", kRejected},
      {"float backup time", "vaults = [[\"a\", \"A\", \"/v\", false, 1.0]]\n", kRejected},
      {"string backup time", "vaults = [[\"a\", \"A\", \"/v\", false, \"1\"]]\n", kRejected},
      {"two strings", "vaults = [[\"a\", \"A\"]]\n", kRejected},
      {"one bad entry after a good one", "vaults = [[\"a\", \"A\", \"/v\"], [\"b\"]]\n", kRejected},
      {"single table", "[vaults]\nid = \"a\"\nname = \"A\"\npath = \"/v\"\n", kRejected},
      {"string", "vaults = \"a\"\n", kRejected},
      {"element string", "vaults = [\"a\"]\n", kRejected},
      {"element date-time", "vaults = [1979-05-27]\n", kRejected},
  });
}

TEST(ConfigAppConfig, BackupGraphForcesAndDismissed) {
  auto backup_is = [](BackupConfig expected) {
    return [expected](const AppConfig& c) { EXPECT_EQ(c.backup, expected); };
  };
  // An empty table, an empty array or even a date-time reads as an all-default BackupConfig. A
  // positional array holds dir, every_days, keep_last and nag_after_days, and later elements are
  // ignored. The first element must be the dir string, and the counts are u32, so negative,
  // oversized, float or string counts reject the text. Other integer notations convert as usual:
  // 0x10 is 16, 0o10 is 8 and 0b10 is 2.
  run_cases({
      {"backup empty table", "backup = {}\n", backup_is({})},
      {"backup empty array", "backup = []\n", backup_is({})},
      {"backup date-time", "backup = 07:32:00\n", backup_is({})},
      {"backup path and one number", "backup = [\"/b\", 3]\n", backup_is({.dir = "/b", .every_days = 3})},
      {"backup surplus ignored", "backup = [\"/b\", 1, 2, 3, \"x\", {}]\n",
       backup_is({.dir = "/b", .every_days = 1, .keep_last = 2, .nag_after_days = 3})},
      {"backup array of tables", "[[backup]]\ndir = \"/b\"\n", kRejected},
      {"backup array starting with integer", "backup = [1]\n", kRejected},
      {"backup string", "backup = \"/b\"\n", kRejected},
      {"every_days zero", "[backup]\nevery_days = 0\n", backup_is({.every_days = 0})},
      {"every_days negative", "[backup]\nevery_days = -1\n", kRejected},
      {"every_days too large", "[backup]\nevery_days = 4294967296\n", kRejected},
      {"every_days float", "[backup]\nevery_days = 7.0\n", kRejected},
      {"every_days string", "[backup]\nevery_days = \"7\"\n", kRejected},
      {"integer notations", "[backup]\nevery_days = 0x10\nkeep_last = 0o10\nnag_after_days = 0b10\n",
       backup_is({.every_days = 16, .keep_last = 8, .nag_after_days = 2})},
      {"empty dir is present", "[backup]\ndir = ''\n", backup_is({.dir = ""})},
      {"Dir is not dir", "[backup]\nDir = \"/b\"\nother = [1]\n", backup_is({})},
      {"forces as array", "graph_forces = [1, 2.5, -3, 1e300]\n",
       [](const AppConfig& c) {
         // All four forces are required, in the order center, repel, link, link_dist. Integers are
         // accepted, and each value is narrowed to float, so 1e300 becomes infinity.
         EXPECT_EQ(c.graph_forces,
                   (GraphForcesConfig{.center = 1.0f, .repel = 2.5f, .link = -3.0f, .link_dist = kInf}));
       }},
      {"forces table", "[graph_forces]\ncenter = 0\nrepel = -1e300\nlink = 0.1\nlink_dist = 2\nx = \"y\"\n",
       [](const AppConfig& c) {
         // In table form, extra keys are ignored and -1e300 narrows to negative infinity.
         EXPECT_EQ(c.graph_forces,
                   (GraphForcesConfig{.center = 0.0f, .repel = -kInf, .link = 0.1f, .link_dist = 2.0f}));
       }},
      {"forces nan", "graph_forces = [nan, -nan, 0, 0]\n",
       [](const AppConfig& c) {
         // NaN, signed or not, is stored rather than rejected.
         ASSERT_TRUE(c.graph_forces.has_value());
         EXPECT_TRUE(std::isnan(c.graph_forces->center));
         EXPECT_TRUE(std::isnan(c.graph_forces->repel));
       }},
      {"three forces", "graph_forces = [1, 2, 3]\n", kRejected},
      {"forces without link_dist", "[graph_forces]\ncenter = 1\nrepel = 1\nlink = 1\n", kRejected},
      {"force as string", "graph_forces = [1, \"2\", 3, 4]\n", kRejected},
      {"force as boolean", "graph_forces = [1, 2, true, 4]\n", kRejected},
      {"forces date-time", "graph_forces = 1979-05-27\n", kRejected},
      {"dismissed empty", "dismissed_duplicates = []\n",
       [](const AppConfig& c) { EXPECT_TRUE(c.dismissed_duplicates.empty()); }},
      {"dismissed mixed shapes, equal elements kept",
       "dismissed_duplicates = [[\"v\", \"@I1@\", \"@I2@\", \"extra\"], { vault = \"v\", a = \"@I1@\", b = \"@I2@\", "
       "n = 1 }]\n",
       [](const AppConfig& c) {
         // Positional arrays take vault, a and b and ignore a fourth element, and tables ignore
         // extra keys. Each entry needs all three fields, the list must be an array, and identical
         // entries are both kept.
         const DismissedDuplicate pair{.vault = "v", .a = "@I1@", .b = "@I2@"};
         EXPECT_EQ(c.dismissed_duplicates, (std::vector<DismissedDuplicate>{pair, pair}));
       }},
      {"dismissed array of tables", "[[dismissed_duplicates]]\nvault = \"\"\na = \"x\"\nb = \"y\"\n",
       [](const AppConfig& c) { EXPECT_EQ(c.dismissed_duplicates.size(), 1u); }},
      {"dismissed table", "[dismissed_duplicates]\nvault = \"v\"\na = \"x\"\nb = \"y\"\n", kRejected},
      {"dismissed pair of two", "dismissed_duplicates = [[\"v\", \"x\"]]\n", kRejected},
      {"dismissed without b", "dismissed_duplicates = [{ vault = \"v\", a = \"x\" }]\n", kRejected},
      {"dismissed element date-time", "dismissed_duplicates = [1979-05-27]\n", kRejected},
  });
}

TEST(ConfigAppConfig, PanelsAndStyle) {
  auto panels_are = [](std::vector<PanelEntryConfig> expected) {
    return [expected](const AppConfig& c) {
      ASSERT_TRUE(c.panels.has_value());
      // Widths go through the same float narrowing as graph_forces: integers convert, -1e39 is
      // beyond float range and becomes negative infinity, and NaN is kept.
      EXPECT_EQ(c.panels->panels, expected);
    };
  };
  auto colors_are = [](TextMap expected) {
    return [expected](const AppConfig& c) {
      ASSERT_TRUE(c.style.has_value());
      // Only event_colors is read from style, as the case with colours placed directly in style
      // shows.
      EXPECT_EQ(c.style->event_colors, expected);
    };
  };
  // An empty table, an empty array or a date-time reads as an empty layout. In array form, the
  // first element is the panel list and later elements are ignored. Each panel is a table or a
  // positional array of kind, right, visible and width; all four are required, and a fifth element
  // is ignored. style works the same way: in array form, its first element is read as event_colors
  // itself, so the second [[style]] table and its number are never checked.
  run_cases({
      {"empty inline table", "panels = {}\n", panels_are({})},
      {"empty array", "panels = []\n", panels_are({})},
      {"table with empty list", "[panels]\npanels = []\n", panels_are({})},
      {"date-time", "panels = 1979-05-27T07:32:00\n", panels_are({})},
      {"panel as array", "[panels]\npanels = [[\"tree\", true, false, 200]]\n",
       panels_are({{.kind = "tree", .right = true, .visible = false, .width = 200.0f}})},
      {"layout as array holding the list", "panels = [[[\"tree\", false, true, 1.5]], \"ignored\"]\n",
       panels_are({{.kind = "tree", .right = false, .visible = true, .width = 1.5f}})},
      {"panel tables", "[[panels.panels]]\nkind = \"\"\nright = false\nvisible = true\nwidth = -5\nextra = {}\n",
       panels_are({{.kind = "", .right = false, .visible = true, .width = -5.0f}})},
      {"five elements", "panels = { panels = [[\"t\", true, true, 1, { any = 1 }]] }\n",
       panels_are({{.kind = "t", .right = true, .visible = true, .width = 1.0f}})},
      {"width beyond float", "panels = { panels = [[\"t\", true, true, -1e39]] }\n",
       panels_are({{.kind = "t", .right = true, .visible = true, .width = -kInf}})},
      {"width nan", "panels = { panels = [[\"t\", true, true, nan]] }\n",
       [](const AppConfig& c) { EXPECT_TRUE(std::isnan(c.panels.value().panels.at(0).width)); }},
      {"three elements", "panels = { panels = [[\"t\", true, true]] }\n", kRejected},
      {"no width", "panels = { panels = [{ kind = \"t\", right = true, visible = true }] }\n", kRejected},
      {"capital Kind", "panels = { panels = [{ Kind = \"t\", right = true, visible = true, width = 1 }] }\n",
       kRejected},
      {"width as digits", "panels = { panels = [[\"t\", true, true, \"200\"]] }\n", kRejected},
      {"kind as number", "panels = { panels = [[1, true, true, 1]] }\n", kRejected},
      {"panel date-time", "panels = { panels = [1979-05-27] }\n", kRejected},
      {"panels list as table", "panels = { panels = { a = 1 } }\n", kRejected},
      {"top-level array of tables", "[[panels]]\npanels = []\n", kRejected},
      {"panels string", "panels = \"x\"\n", kRejected},
      {"style date-time", "style = 1979-05-27\n", colors_are({})},
      {"event_colors date-time", "[style]\nevent_colors = 1979-05-27T07:32:00Z\n",
       colors_are({{"$__toml_private_datetime", "1979-05-27T07:32:00Z"}})},
      {"event_colors", "[style.event_colors]\nbirth = \"#00ff00\"\ndeath = \"\"\n",
       colors_are({{"birth", "#00ff00"}, {"death", ""}})},
      {"style as array of tables", "[[style]]\nbirth = \"#f00\"\n[[style]]\ndeath = 5\n",
       colors_are({{"birth", "#f00"}})},
      {"style empty array", "style = []\n", colors_are({})},
      {"colours directly in style", "[style]\nbirth = \"#f00\"\n", colors_are({})},
      {"colour as number", "[style.event_colors]\nbirth = 1\n", kRejected},
      {"style string", "style = \"x\"\n", kRejected},
  });
}

// to_f32 narrows a double to float, rounding half to even. The largest float is 0x1.fffffep127,
// and the midpoint between it and 2^128 is 0x1.ffffffp127. 0x1.fffffe8p127 lies below that
// midpoint, so it rounds down to the maximum. The exact midpoint goes to the even neighbour 2^128,
// which is out of range and gives infinity.
TEST(ConfigReader, SinglePrecisionRounding) {
  using zr::config::detail::to_f32;
  constexpr float max = std::numeric_limits<float>::max();
  EXPECT_EQ(to_f32(0x1.fffffe8p127), max);  // nearer the largest float
  EXPECT_EQ(to_f32(0x1.ffffffp127), kInf);  // halfway rounds to even, up
  EXPECT_EQ(to_f32(-0x1.ffffffp127), -kInf);
  // 1e-50 is below the smallest float subnormal, so it rounds to zero.
  EXPECT_EQ(to_f32(1e-50), 0.0f);
  EXPECT_EQ(to_f32(0.1), 0.1f);
  // NaN keeps its sign bit through the conversion.
  EXPECT_TRUE(std::signbit(to_f32(-std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(std::isnan(to_f32(std::numeric_limits<double>::quiet_NaN())));
}

TEST(ConfigReader, DateTimeText) {
  struct C {
    const char* written;
    const char* text;
  };
  // Date-times are turned into canonical text. A space or lowercase t between date and time
  // becomes T, and lowercase z becomes Z. An offset of +00:00 becomes Z while other offsets are
  // kept. Trailing zeros of a fraction are dropped, so .000120 becomes .00012.
  const C cases[] = {
      {"1979-05-27", "1979-05-27"},
      {"07:32:00", "07:32:00"},
      {"07:32:05.000120", "07:32:05.00012"},
      {"1979-05-27 07:32:00", "1979-05-27T07:32:00"},
      {"1979-05-27t07:32:00z", "1979-05-27T07:32:00Z"},
      {"1979-05-27T07:32:00+00:00", "1979-05-27T07:32:00Z"},
      {"1979-05-27T07:32:00-00:30", "1979-05-27T07:32:00-00:30"},
      {"1979-05-27T07:32:00.999+05:45", "1979-05-27T07:32:00.999+05:45"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    // keybindings is used because a date-time there is kept as text under the reserved key, which
    // exposes the rendered form.
    auto read = parse_app_config(std::string("keybindings = ") + c.written + "\n");
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(read->keybindings, (TextMap{{"$__toml_private_datetime", c.text}}));
  }
}
