#include "app/output_file.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "app/run_state.h"
#include "platform/atomic_file.h"
#include "platform/open_folder.h"
#include "platform/platform.h"

namespace zr::app {
namespace {

// The files of the vault's root folder that the program reads.
constexpr auto kVaultFiles = std::to_array<std::string_view>({"counters.toml", "calendar.toml", "places.json"});

// Whether `target` lies below the folder `root` (both absolute, no trailing separator).
bool lies_below(const std::filesystem::path& root, const std::filesystem::path& target) {
  auto [r, t] = std::ranges::mismatch(root, target);
  return r == root.end() && t != target.end();
}

std::filesystem::path without_trailing_separator(std::filesystem::path p) {
  return p.has_filename() ? p : p.parent_path();
}

// By its path: a note anywhere below the vault's folder, or one of the
// vault's own files. `folder` and `file` are absolute.
bool names_vault_file(const std::filesystem::path& folder, const std::filesystem::path& file) {
  const std::filesystem::path f = without_trailing_separator(file);
  if (!lies_below(folder, f)) return false;
  if (f.extension() == ".md") return true;
  return f.parent_path() == folder && std::ranges::find(kVaultFiles, f.filename().string()) != kVaultFiles.end();
}

// The target as written, made absolute, no link looked at: this holds for a
// target in a folder of the vault that does not exist yet.
bool written_as_vault_file(const CommandContext& ctx, const std::filesystem::path& target) {
  auto root = platform::absolute_path(std::filesystem::path(ctx.vault));
  auto file = platform::absolute_path(target);
  return root && file && names_vault_file(without_trailing_separator(*root), *file);
}

// Whether a check could look: the answer, or the error that kept it from
// looking, which refuses the write as any other would.
using Checked = std::expected<bool, platform::OsError>;

// By identity: a note the load read, or one of the vault's own files (read
// before or after the load, so looked at now, as entries of the vault's
// folder as held, links followed). One target per run: a plain search does.
Checked is_vault_file(const CommandContext& ctx, const platform::FileId& id) {
  if (std::ranges::find(ctx.note_files, id) != ctx.note_files.end()) return true;
  for (std::string_view name : kVaultFiles) {
    auto own = ctx.vault_folder.target_id(name);
    if (!own) return std::unexpected(std::move(own).error());
    if (*own == id) return true;
  }
  return false;
}

// A folder of the vault, whatever path reached it (a link, a bind mount):
// the root or a folder the load walked or passed over, or one held inside
// such a folder.
Checked is_vault_folder(const CommandContext& ctx, const platform::OpenFolder& folder) {
  const auto known = [&](const platform::FileId& id) {
    return id == ctx.vault_folder.id() || std::ranges::find(ctx.vault_folders, id) != ctx.vault_folders.end();
  };
  if (known(folder.id())) return true;
  auto holders = folder.holders();
  if (!holders) return std::unexpected(std::move(holders).error());
  return std::ranges::any_of(*holders, known);
}

// By the folder the entry is in, as opened: a note in a folder of the
// vault, or one of the vault's own files in its root.
Checked is_vault_entry(const CommandContext& ctx, const platform::TargetEntry& entry) {
  const bool own = entry.folder.id() == ctx.vault_folder.id() &&
                   std::ranges::find(kVaultFiles, std::string_view(entry.name)) != kVaultFiles.end();
  if (own) return true;
  if (std::filesystem::path(entry.name).extension() != ".md") return false;
  return is_vault_folder(ctx, entry.folder);
}

// The resolved target is refused when an entry met on the way (the path as
// written, each link followed, the entry replaced) is by its folder a note
// or own file of the vault, or when the file replaced is one of the vault's.
// A check that cannot look refuses too: what it did not see may be the vault.
Checked would_change_vault(const CommandContext& ctx, const platform::ResolvedTarget& target) {
  for (const platform::TargetEntry& entry : target.entries) {
    const Checked in_vault = is_vault_entry(ctx, entry);
    if (!in_vault || *in_vault) return in_vault;
  }
  auto replaced = target.last().folder.entry_id(target.last().name);
  if (!replaced) return std::unexpected(std::move(replaced).error());
  if (!*replaced) return false;
  return is_vault_file(ctx, **replaced);
}

std::string described(std::string_view path, const platform::OsError& error) {
  // An error of the program's own (such as a pipe in the target's place): say which file.
  if (error.code == 0) return fmt::format("{}: {}", path, error.message);
  return platform::describe(error);
}

}  // namespace

std::expected<void, std::string> stream_output_file(const CommandContext& ctx, std::string_view path,
                                                    const std::function<void(const OutputText&)>& produce) {
  const auto refused = [&] {
    return std::unexpected(fmt::format("refusing to write {}: it is a note or file of the vault", path));
  };
  const std::filesystem::path target_path(path);
  if (written_as_vault_file(ctx, target_path)) return refused();
  // Resolved once: the checks and the write act on the same opened folders.
  auto target = platform::resolve_target(target_path, platform::LinkPolicy::Follow);
  if (!target) return std::unexpected(described(path, target.error()));
  const Checked changes = would_change_vault(ctx, *target);
  if (!changes) return std::unexpected(described(path, changes.error()));
  if (*changes) return refused();
  auto file = platform::AtomicFile::create(std::move(*target));
  if (!file) return std::unexpected(described(path, file.error()));
  std::optional<platform::OsError> failed;
  produce([&](std::string_view bytes) {
    if (failed) return false;
    if (auto appended = file->append(bytes); !appended) failed = std::move(appended.error());
    return !failed;
  });
  if (failed) return std::unexpected(described(path, *failed));
  // The content is whole: from here on the run ends as the commit does,
  // whatever a pool thread meets meanwhile.
  settle_run();
  if (auto committed = file->commit(); !committed) return std::unexpected(described(path, committed.error()));
  return {};
}

std::expected<void, std::string> write_output_file(const CommandContext& ctx, std::string_view path,
                                                   std::string_view bytes) {
  return stream_output_file(ctx, path, [&](const OutputText& put) { put(bytes); });
}

}  // namespace zr::app
