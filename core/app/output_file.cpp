#include "app/output_file.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include <fmt/format.h>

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

bool would_change_vault(std::string_view vault, std::string_view path) {
  auto root = platform::resolved_path(std::filesystem::path(vault));
  auto target = platform::resolved_path(std::filesystem::path(path));
  // What cannot be resolved cannot be compared; the write itself then decides.
  if (!root || !target) return false;
  const std::filesystem::path folder = without_trailing_separator(*root);
  const std::filesystem::path file = without_trailing_separator(*target);
  if (!lies_below(folder, file)) return false;
  if (file.extension() == ".md") return true;
  return file.parent_path() == folder &&
         std::ranges::find(kVaultFiles, file.filename().string()) != kVaultFiles.end();
}

}  // namespace

std::expected<void, std::string> write_output_file(const CommandContext& ctx, std::string_view path,
                                                   std::string_view bytes) {
  if (would_change_vault(ctx.vault, path)) {
    return std::unexpected(fmt::format("refusing to write {}: it is a note or file of the vault", path));
  }
  auto written = platform::write_file_atomic(std::filesystem::path(path), bytes);
  if (!written) return std::unexpected(platform::describe(written.error()));
  return {};
}

}  // namespace zr::app
