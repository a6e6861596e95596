#pragma once
// The per-user application settings (config.toml): its records, their
// readers and the loader. The desktop application writes the file; this
// program only reads it.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <toml++/toml.h>

namespace zr::config {

// Why a settings value was rejected; kept for diagnosis, shown to nobody.
struct ConfigError {
  std::string message;
};

template <class T>
using ConfigResult = std::expected<T, ConfigError>;

// A map from text to text whose entries have no order of their own.
using TextMap = std::unordered_map<std::string, std::string>;

// ---- Choice words ---------------------------------------------------------

// Each count follows its enumeration's last value, which stays last.
enum class Theme : std::uint8_t { Light, Dark, System };
inline constexpr int kThemeCount = static_cast<int>(Theme::System) + 1;
enum class TreeMarker : std::uint8_t { None, Sources, BrickWall, Descendants };
inline constexpr int kTreeMarkerCount = static_cast<int>(TreeMarker::Descendants) + 1;
enum class NameDisplay : std::uint8_t { Surname, Maiden };
inline constexpr int kNameDisplayCount = static_cast<int>(NameDisplay::Maiden) + 1;
enum class PresenceMode : std::uint8_t { All, BirthRequired, DeathRequired, BothRequired };
inline constexpr int kPresenceModeCount = static_cast<int>(PresenceMode::BothRequired) + 1;

// Who is shown on maps and snapshots.
struct Presence {
  std::int32_t span = 60;  // assumed lifespan in years
  PresenceMode mode = PresenceMode::All;
  friend bool operator==(const Presence&, const Presence&) = default;
};

// A choice word is a string holding the word, or a table whose only key is
// the word and whose value is an empty table or an empty array.
ConfigResult<Theme> read_theme(const toml::node& value);
ConfigResult<TreeMarker> read_tree_marker(const toml::node& value);
ConfigResult<NameDisplay> read_name_display(const toml::node& value);
ConfigResult<PresenceMode> read_presence_mode(const toml::node& value);

// Never fails: anything it cannot use gives the default Presence as a whole.
Presence read_presence(const toml::node& value);

// ---- Nested records -------------------------------------------------------
// A record may be written as a table or as an array of its values in
// declared order; a date-time in its place reads as a table of one key that
// no record declares.

struct VaultEntry {
  std::string id;
  std::string name;
  std::filesystem::path path;
  bool managed = false;
  std::optional<std::uint64_t> last_backup_at{};
  friend bool operator==(const VaultEntry&, const VaultEntry&) = default;
};

struct BackupConfig {
  std::optional<std::filesystem::path> dir{};
  std::optional<std::uint32_t> every_days{};
  std::optional<std::uint32_t> keep_last{};
  std::optional<std::uint32_t> nag_after_days{};
  friend bool operator==(const BackupConfig&, const BackupConfig&) = default;
};

struct GraphForcesConfig {
  float center = 0;
  float repel = 0;
  float link = 0;
  float link_dist = 0;
  friend bool operator==(const GraphForcesConfig&, const GraphForcesConfig&) = default;
};

struct DismissedDuplicate {
  std::string vault;
  std::string a;
  std::string b;
  friend bool operator==(const DismissedDuplicate&, const DismissedDuplicate&) = default;
};

struct PanelEntryConfig {
  std::string kind;
  bool right = false;
  bool visible = false;
  float width = 0;
  friend bool operator==(const PanelEntryConfig&, const PanelEntryConfig&) = default;
};

struct PanelLayoutConfig {
  std::vector<PanelEntryConfig> panels;
  friend bool operator==(const PanelLayoutConfig&, const PanelLayoutConfig&) = default;
};

struct StyleConfig {
  TextMap event_colors;
  friend bool operator==(const StyleConfig&, const StyleConfig&) = default;
};

ConfigResult<std::vector<VaultEntry>> read_vault_entry_list(const toml::node& value);
ConfigResult<VaultEntry> read_vault_entry(const toml::node& value);
ConfigResult<BackupConfig> read_backup_config(const toml::node& value);
ConfigResult<GraphForcesConfig> read_graph_forces_config(const toml::node& value);
ConfigResult<std::vector<DismissedDuplicate>> read_dismissed_duplicate_list(const toml::node& value);
ConfigResult<DismissedDuplicate> read_dismissed_duplicate(const toml::node& value);
ConfigResult<PanelLayoutConfig> read_panel_layout_config(const toml::node& value);
ConfigResult<std::vector<PanelEntryConfig>> read_panel_entry_list(const toml::node& value);
ConfigResult<PanelEntryConfig> read_panel_entry_config(const toml::node& value);
ConfigResult<StyleConfig> read_style_config(const toml::node& value);

// ---- The settings record --------------------------------------------------

struct AppConfig {
  std::optional<std::filesystem::path> vault_path;
  std::vector<VaultEntry> vaults;
  std::optional<BackupConfig> backup;
  std::optional<std::string> language;
  std::optional<PanelLayoutConfig> panels;
  std::optional<Theme> theme;
  std::optional<StyleConfig> style;
  std::optional<TextMap> keybindings;
  std::optional<bool> autocommit;
  std::optional<std::string> snapshot_version;
  std::optional<GraphForcesConfig> graph_forces;
  std::optional<bool> tree_horizontal;
  std::optional<bool> tree_portraits;
  TreeMarker tree_marker = TreeMarker::None;
  std::optional<bool> tree_occupation;
  std::optional<bool> tree_birthplace;
  std::optional<bool> tree_show_all_spouses;
  std::optional<bool> tree_dim_dead_ends;
  std::optional<bool> tree_show_relations;
  std::optional<bool> tree_relation_colors;
  std::optional<bool> tree_relation_labels;
  NameDisplay name_display = NameDisplay::Surname;
  std::optional<std::string> map_country;
  bool place_data_prompted = false;
  Presence presence;
  std::optional<bool> anonymize_living_on_export;
  std::optional<std::string> last_person;
  std::optional<std::string> last_person_vault;
  std::optional<std::string> founder;
  std::vector<DismissedDuplicate> dismissed_duplicates;
  std::optional<std::uint32_t> site_tree_gens;
  toml::table app;  // further application keys, any value, ordered by key

  friend bool operator==(const AppConfig&, const AppConfig&) = default;
};

// The two top-level keys of the older layout that now live in `app`.
struct LegacyAppKeys {
  std::optional<std::string> geneteka_voivodeship;
  std::optional<bool> show_church_feasts;
  friend bool operator==(const LegacyAppKeys&, const LegacyAppKeys&) = default;
};

// Every key at its value for a missing key; equal to an empty document.
AppConfig default_app_config();

// Reads the root table of a parsed settings document. Undeclared keys are
// passed over; the first value of the wrong form rejects the whole document
// with an error that names its key.
ConfigResult<AppConfig> visit_app_config_map(const toml::table& root);

// Living persons are anonymised on export unless the setting is present and
// false.
bool anonymizes_living(const AppConfig& config);

// ---- Loading --------------------------------------------------------------

// The user's roaming application-data folder, or "." when there is none.
std::filesystem::path app_data_base_dir();

// The application's own folder in it: <base>/<application id>. It holds
// config.toml and the map packs.
std::filesystem::path app_data_dir();

// <base>/<application id>/config.toml.
std::filesystem::path config_file_path();

// Reads the settings file. Never fails and reports nothing: a missing or
// unreadable file (invalid UTF-8 included) gives the defaults; a rejected
// one gives the defaults and, first time in the process, a copy beside it
// as config.toml.bad. Older layouts are brought up to date in memory.
AppConfig load_app_config();

// Parses a settings text: the record, or why the document is rejected.
ConfigResult<AppConfig> parse_app_config(std::string_view text);

// Copies the rejected file's bytes to config.toml.bad beside `settings`, on
// the first call of the process only (the marker is set before the copy is
// tried, so a failed copy is not tried again). The copy goes through a
// temporary file and a rename, so no half-written copy ever stands.
void copy_bad_config_once(const std::filesystem::path& settings, std::string_view bytes);

// Sets the process-wide marker; true only for the one call that set it.
bool claim_bad_config_copy();

// Reads the older top-level keys from the text and moves them into `app`,
// where an entry of the same key wins.
void migrate_legacy_app_keys(std::string_view text, AppConfig& config);

// Turns a lone `vault_path` into the only entry of `vaults`. A path with no
// folder name of its own is named `fallback_name`; the one-argument form
// uses the product's display name.
void migrate_vault_path(AppConfig& config, std::string_view fallback_name);
void migrate_vault_path(AppConfig& config);

// The last folder name of a path written with "\" or "/" separators, as a
// Windows path is read; none for an empty path, ".", a drive or a root, or a
// path ending in "..".
std::optional<std::string> last_path_name(std::string_view path);

// Lower-case letters and digits joined by single hyphens, cut after 47
// bytes; "archive" when nothing is left.
std::string slugify_vault_name(std::string_view name);

}  // namespace zr::config
