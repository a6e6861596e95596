// The nested records of the settings: vault entries, backup, graph forces,
// dismissed duplicates, panel layout and style.
#include <array>

#include <fmt/format.h>

#include "config/settings_fields.h"

namespace zr::config {

using detail::field;
using detail::Field;

namespace {

// A list whose every element is read by `read_element`; the first element
// that fails rejects the list.
template <class T, class Reader>
ConfigResult<std::vector<T>> read_list(const toml::node& value, Reader read_element, std::string_view what) {
  // Any value that is not an array is rejected, with a message such as "a sequence of VaultEntry".
  const auto* array = value.as_array();
  if (array == nullptr) return std::unexpected(detail::wrong_kind(value, fmt::format("a sequence of {}", what)));
  std::vector<T> list;
  list.reserve(array->size());
  // Indices in the message count from 0. A failure in the second element reads "element 1: "
  // followed by its own message, and nothing of the list is kept.
  for (std::size_t k = 0; k < array->size(); ++k) {
    auto element = read_element((*array)[k]);
    if (!element) return std::unexpected(detail::fail(fmt::format("element {}: {}", k, element.error().message)));
    list.push_back(std::move(*element));
  }
  return list;
}

}  // namespace

// The kind check gives a VaultEntry-specific message before read_record is reached.
ConfigResult<VaultEntry> read_vault_entry(const toml::node& value) {
  // Only tables and arrays: a date-time would fail on the missing id anyway.
  if (!value.is_table() && !value.is_array()) return std::unexpected(detail::wrong_kind(value, "struct VaultEntry"));
  VaultEntry entry;
  // id, name and path pass true and must be present. A missing managed stays false, and a missing
  // last_backup_at stays none. In the array form the values follow this order, as in ["home",
  // "Home", "/data/home"].
  const std::array fields{
      field("id", true, entry.id, detail::read_text),
      field("name", true, entry.name, detail::read_text),
      field("path", true, entry.path, detail::read_path),
      field("managed", false, entry.managed, detail::read_bool),
      field("last_backup_at", false, entry.last_backup_at, detail::read_u64),
  };
  return detail::with_fields(detail::read_record(value, fields, "VaultEntry"), std::move(entry));
}

ConfigResult<std::vector<VaultEntry>> read_vault_entry_list(const toml::node& value) {
  return read_list<VaultEntry>(value, read_vault_entry, "VaultEntry");
}

// Every field passes false, so an empty table yields a BackupConfig with all four values absent.
ConfigResult<BackupConfig> read_backup_config(const toml::node& value) {
  BackupConfig backup;
  const std::array fields{
      field("dir", false, backup.dir, detail::read_path),
      field("every_days", false, backup.every_days, detail::read_u32),
      field("keep_last", false, backup.keep_last, detail::read_u32),
      field("nag_after_days", false, backup.nag_after_days, detail::read_u32),
  };
  return detail::with_fields(detail::read_record(value, fields, "BackupConfig"), std::move(backup));
}

// All four forces pass true, so one missing key rejects the record, and through the top-level
// `graph_forces` field the whole settings document.
ConfigResult<GraphForcesConfig> read_graph_forces_config(const toml::node& value) {
  GraphForcesConfig forces;
  const std::array fields{
      field("center", true, forces.center, detail::read_f32),
      field("repel", true, forces.repel, detail::read_f32),
      field("link", true, forces.link, detail::read_f32),
      field("link_dist", true, forces.link_dist, detail::read_f32),
  };
  return detail::with_fields(detail::read_record(value, fields, "GraphForcesConfig"), std::move(forces));
}

// vault, a and b all pass true; a list element missing one fails the list at that element's index.
ConfigResult<DismissedDuplicate> read_dismissed_duplicate(const toml::node& value) {
  DismissedDuplicate pair;
  const std::array fields{
      field("vault", true, pair.vault, detail::read_text),
      field("a", true, pair.a, detail::read_text),
      field("b", true, pair.b, detail::read_text),
  };
  return detail::with_fields(detail::read_record(value, fields, "DismissedDuplicate"), std::move(pair));
}

ConfigResult<std::vector<DismissedDuplicate>> read_dismissed_duplicate_list(const toml::node& value) {
  return read_list<DismissedDuplicate>(value, read_dismissed_duplicate, "DismissedDuplicate");
}

// Every panel field passes true; there is no default width or side for a panel entry.
ConfigResult<PanelEntryConfig> read_panel_entry_config(const toml::node& value) {
  PanelEntryConfig panel;
  const std::array fields{
      field("kind", true, panel.kind, detail::read_text),
      field("right", true, panel.right, detail::read_bool),
      field("visible", true, panel.visible, detail::read_bool),
      field("width", true, panel.width, detail::read_f32),
  };
  return detail::with_fields(detail::read_record(value, fields, "PanelEntryConfig"), std::move(panel));
}

ConfigResult<std::vector<PanelEntryConfig>> read_panel_entry_list(const toml::node& value) {
  return read_list<PanelEntryConfig>(value, read_panel_entry_config, "PanelEntryConfig");
}

// Without `panels` the layout holds an empty list; a present but bad list rejects the layout.
ConfigResult<PanelLayoutConfig> read_panel_layout_config(const toml::node& value) {
  PanelLayoutConfig layout;
  const std::array fields{field("panels", false, layout.panels, read_panel_entry_list)};
  return detail::with_fields(detail::read_record(value, fields, "PanelLayoutConfig"), std::move(layout));
}

// A missing event_colors leaves the map empty.
ConfigResult<StyleConfig> read_style_config(const toml::node& value) {
  StyleConfig style;
  const std::array fields{field("event_colors", false, style.event_colors, detail::read_text_map)};
  return detail::with_fields(detail::read_record(value, fields, "StyleConfig"), std::move(style));
}

}  // namespace zr::config
