// The top-level settings record.
#include <array>

#include "config/settings_fields.h"

namespace zr::config {
namespace {

// Any table is copied as it stands, with no check of its keys or values, so `app` keeps whatever
// entries the document has; a value of any other kind rejects the whole document through the "a
// map" error.
ConfigResult<toml::table> read_any_table(const toml::node& value) {
  if (const auto* table = value.as_table()) return *table;
  return std::unexpected(detail::wrong_kind(value, "a map"));
}

// Presence never rejects the document.
ConfigResult<Presence> read_presence_leniently(const toml::node& value) { return read_presence(value); }

}  // namespace

// AppConfig{} leaves every optional empty and every vector and `app` empty, with tree_marker None,
// name_display Surname, place_data_prompted false and presence at span 60, mode All.
AppConfig default_app_config() { return AppConfig{}; }

// Each field entry binds a key to a member of `c` and its reader; read_table_fields walks them
// over the root, and with_fields gives back `c` filled or the first error. All entries here pass
// false, unlike the record fields of VaultEntry or GraphForcesConfig, which pass true for their
// required keys.
ConfigResult<AppConfig> visit_app_config_map(const toml::table& root) {
  using detail::field;
  AppConfig c;
  const std::array fields{
      field("vault_path", false, c.vault_path, detail::read_path),
      field("vaults", false, c.vaults, read_vault_entry_list),
      field("backup", false, c.backup, read_backup_config),
      field("language", false, c.language, detail::read_text),
      field("panels", false, c.panels, read_panel_layout_config),
      field("theme", false, c.theme, read_theme),
      field("style", false, c.style, read_style_config),
      field("keybindings", false, c.keybindings, detail::read_text_map),
      field("autocommit", false, c.autocommit, detail::read_bool),
      field("snapshot_version", false, c.snapshot_version, detail::read_text),
      field("graph_forces", false, c.graph_forces, read_graph_forces_config),
      field("tree_horizontal", false, c.tree_horizontal, detail::read_bool),
      field("tree_portraits", false, c.tree_portraits, detail::read_bool),
      field("tree_marker", false, c.tree_marker, read_tree_marker),
      field("tree_occupation", false, c.tree_occupation, detail::read_bool),
      field("tree_birthplace", false, c.tree_birthplace, detail::read_bool),
      field("tree_show_all_spouses", false, c.tree_show_all_spouses, detail::read_bool),
      field("tree_dim_dead_ends", false, c.tree_dim_dead_ends, detail::read_bool),
      field("tree_show_relations", false, c.tree_show_relations, detail::read_bool),
      field("tree_relation_colors", false, c.tree_relation_colors, detail::read_bool),
      field("tree_relation_labels", false, c.tree_relation_labels, detail::read_bool),
      field("name_display", false, c.name_display, read_name_display),
      field("map_country", false, c.map_country, detail::read_text),
      field("place_data_prompted", false, c.place_data_prompted, detail::read_bool),
      field("presence", false, c.presence, read_presence_leniently),
      field("anonymize_living_on_export", false, c.anonymize_living_on_export, detail::read_bool),
      field("last_person", false, c.last_person, detail::read_text),
      field("last_person_vault", false, c.last_person_vault, detail::read_text),
      field("founder", false, c.founder, detail::read_text),
      field("dismissed_duplicates", false, c.dismissed_duplicates, read_dismissed_duplicate_list),
      field("site_tree_gens", false, c.site_tree_gens, detail::read_u32),
      field("app", false, c.app, read_any_table),
  };
  return detail::with_fields(detail::read_table_fields(root, fields), std::move(c));
}

// A missing key gives true, so only an explicit `anonymize_living_on_export = false` turns
// anonymising off.
bool anonymizes_living(const AppConfig& config) { return config.anonymize_living_on_export.value_or(true); }

}  // namespace zr::config
