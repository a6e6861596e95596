// Finding, reading, rejecting and migrating the settings file.
#include <array>
#include <atomic>
#include <string>

#include "config/product_identity.h"
#include "config/settings_fields.h"
#include "platform/atomic_file.h"
#include "platform/platform.h"
#include "text/utf8.h"
#include "tomlfile/parse.h"

namespace zr::config {
namespace {

// Process-wide marker of whether the .bad copy was claimed; an atomic so that concurrent loads
// agree on a single winner.
std::atomic<bool> g_bad_config_copied{false};

// The parser's description text becomes the ConfigError message.
ConfigResult<toml::table> parse_document(std::string_view text) {
  auto root = tomlfile::parse(text);
  if (!root) return std::unexpected(detail::fail(std::move(root.error().description)));
  return std::move(*root);
}

// A wrong kind in either key fails the whole read, and the migration then moves neither.
ConfigResult<LegacyAppKeys> read_legacy_app_keys(const toml::table& root) {
  using detail::field;
  LegacyAppKeys keys;
  const std::array fields{
      field("geneteka_voivodeship", false, keys.geneteka_voivodeship, detail::read_text),
      field("show_church_feasts", false, keys.show_church_feasts, detail::read_bool),
  };
  return detail::with_fields(detail::read_table_fields(root, fields), std::move(keys));
}

}  // namespace

// Without a roaming folder, "." resolves against the current working directory.
std::filesystem::path app_data_base_dir() { return platform::roaming_app_data_dir().value_or("."); }

std::filesystem::path app_data_dir() { return app_data_base_dir() / product_identity().application_id; }

std::filesystem::path config_file_path() { return app_data_dir() / "config.toml"; }

ConfigResult<AppConfig> parse_app_config(std::string_view text) {
  auto root = parse_document(text);
  if (!root) return std::unexpected(std::move(root.error()));
  return visit_app_config_map(*root);
}

// Invalid UTF-8 falls back to the defaults without a .bad copy; only a UTF-8 text that fails to
// parse or to fit the format is copied. The migrations run only on an accepted document.
AppConfig load_app_config() {
  std::filesystem::path path = config_file_path();
  auto bytes = platform::read_file(path);
  if (!bytes || !text::utf8::is_valid(*bytes)) return default_app_config();
  auto config = parse_app_config(*bytes);
  if (!config) {
    copy_bad_config_once(path, *bytes);
    return default_app_config();
  }
  migrate_legacy_app_keys(*bytes, *config);
  migrate_vault_path(*config);
  return std::move(*config);
}

// exchange returns the previous value, so only the call that finds false and stores true answers
// true.
bool claim_bad_config_copy() { return !g_bad_config_copied.exchange(true, std::memory_order_acq_rel); }

void copy_bad_config_once(const std::filesystem::path& settings, std::string_view bytes) {
  if (!claim_bad_config_copy()) return;
  std::filesystem::path bad = settings;
  // For example, config.toml becomes config.toml.bad.
  bad.replace_extension("toml.bad");
  // The copy keeps the settings file's permissions: it may hold private
  // paths. It is the program's own file: a link in its place is replaced.
  (void)platform::write_file_atomic(
      bad, bytes, {.mode = platform::file_mode(settings).value_or(0600), .links = platform::LinkPolicy::ReplaceEntry});
}

// A cheap substring test on the text before the first '[' skips the second parse when neither
// legacy key name appears there.
void migrate_legacy_app_keys(std::string_view text, AppConfig& config) {
  std::string_view head = text.substr(0, text.find('['));
  if (!head.contains("geneteka_voivodeship") && !head.contains("show_church_feasts")) return;
  auto root = parse_document(text);
  if (!root) return;
  auto keys = read_legacy_app_keys(*root);
  if (!keys) return;
  // An entry already in `app` is kept, and the legacy value is dropped.
  if (keys->geneteka_voivodeship && !config.app.contains("geneteka_voivodeship")) {
    config.app.insert("geneteka_voivodeship", *keys->geneteka_voivodeship);
  }
  if (keys->show_church_feasts && !config.app.contains("show_church_feasts")) {
    config.app.insert("show_church_feasts", *keys->show_church_feasts);
  }
}

// Only a lone vault_path with no vaults is migrated. For example, a path ending in "Family Tree"
// gives name "Family Tree" and id "family-tree", while a root path takes the fallback name.
void migrate_vault_path(AppConfig& config, std::string_view fallback_name) {
  if (!config.vault_path || !config.vaults.empty()) return;
  std::string name = last_path_name(config.vault_path->native()).value_or(std::string(fallback_name));
  config.vaults.push_back(VaultEntry{
      .id = slugify_vault_name(name),
      .name = name,
      .path = *config.vault_path,
      .managed = false,
      .last_backup_at = std::nullopt,
  });
}

// Uses the registered display name, or the built-in fallback when none is registered.
void migrate_vault_path(AppConfig& config) { migrate_vault_path(config, product_identity().display_name); }

}  // namespace zr::config
