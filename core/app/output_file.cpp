#include "app/output_file.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "platform/atomic_file.h"
#include "platform/platform.h"

namespace zr::app {
namespace {

// The files of the vault's root folder that the program reads.
constexpr std::array<std::string_view, 3> kVaultFiles = {"counters.toml", "calendar.toml", "places.json"};

// Whether `target` lies below the folder `root` (both resolved, no trailing separator).
bool lies_below(const std::filesystem::path& root, const std::filesystem::path& target) {
  auto [r, t] = std::ranges::mismatch(root, target);
  return r == root.end() && t != target.end();
}

std::filesystem::path without_trailing_separator(std::filesystem::path p) {
  return p.has_filename() ? p : p.parent_path();
}

// By its path: a note anywhere below the vault's folder, or one of the
// vault's own files. `folder` is resolved; `file` is absolute.
bool names_vault_file(const std::filesystem::path& folder, const std::filesystem::path& file) {
  const std::filesystem::path f = without_trailing_separator(file);
  if (!lies_below(folder, f)) return false;
  if (f.extension() == ".md") return true;
  return f.parent_path() == folder && std::ranges::find(kVaultFiles, f.filename().string()) != kVaultFiles.end();
}

// By identity: a note the load read, or one of the vault's own files
// (read before or after the load, so looked at now). One target per run:
// a plain search does.
bool is_vault_file(const CommandContext& ctx, const platform::FileId& id) {
  if (std::ranges::find(ctx.note_files, id) != ctx.note_files.end()) return true;
  return std::ranges::any_of(kVaultFiles, [&](std::string_view name) {
    auto own = platform::file_id(std::filesystem::path(ctx.vault) / name);
    return own && *own == id;
  });
}

// The target is refused when the file it ends at through links is one of
// the vault's, or when by its path it is one: taken as written (its folder
// resolved, its last entry as it stands), with every link followed
// (dangling ones too: a file the write would create), or as written without
// looking at links (a new file in a linked folder of the vault). What cannot
// be resolved cannot be compared; the write itself then decides.
bool would_change_vault(const CommandContext& ctx, std::string_view path) {
  const std::filesystem::path target(path);
  if (auto id = platform::file_id(target); id && is_vault_file(ctx, *id)) return true;
  const std::filesystem::path vault(ctx.vault);
  if (auto root = platform::absolute_path(vault), file = platform::absolute_path(target);
      root && file && names_vault_file(without_trailing_separator(*root), *file)) {
    return true;
  }
  auto root = platform::resolved_path(vault);
  if (!root) return false;
  const std::filesystem::path folder = without_trailing_separator(*root);
  const std::filesystem::path parent = target.has_parent_path() ? target.parent_path() : ".";
  if (auto literal = platform::resolved_path(parent);
      literal && names_vault_file(folder, *literal / target.filename())) {
    return true;
  }
  auto followed = platform::followed_path(target);
  if (!followed) return false;
  auto resolved = platform::resolved_path(*followed);
  return resolved && names_vault_file(folder, *resolved);
}

std::string described(std::string_view path, const platform::OsError& error) {
  // An error of the program's own (such as a pipe in the target's place): say which file.
  if (error.code == 0) return fmt::format("{}: {}", path, error.message);
  return platform::describe(error);
}

}  // namespace

std::expected<void, std::string> stream_output_file(const CommandContext& ctx, std::string_view path,
                                                    const std::function<void(const OutputText&)>& produce) {
  if (would_change_vault(ctx, path)) {
    return std::unexpected(fmt::format("refusing to write {}: it is a note or file of the vault", path));
  }
  auto file = platform::AtomicFile::create(std::filesystem::path(path));
  if (!file) return std::unexpected(described(path, file.error()));
  std::optional<platform::OsError> failed;
  produce([&](std::string_view bytes) {
    if (failed) return false;
    if (auto appended = file->append(bytes); !appended) failed = std::move(appended.error());
    return !failed;
  });
  if (failed) return std::unexpected(described(path, *failed));
  if (auto committed = file->commit(); !committed) return std::unexpected(described(path, committed.error()));
  return {};
}

std::expected<void, std::string> write_output_file(const CommandContext& ctx, std::string_view path,
                                                   std::string_view bytes) {
  return stream_output_file(ctx, path, [&](const OutputText& put) { put(bytes); });
}

}  // namespace zr::app
