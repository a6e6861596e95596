#include "places/map_packs.h"

#include <fmt/format.h>

#include "places/json.h"
#include "places/map_download.h"
#include "platform/atomic_file.h"
#include "platform/platform.h"

namespace zr::places {

std::int32_t era_end_year(std::size_t index) { return index + 1 < ERA_YEARS.size() ? ERA_YEARS[index + 1] - 1 : 1999; }

std::string manifest_text(std::int32_t from, std::int32_t to) {
  return fmt::format("name = \"World {} (historical-basemaps)\"\nfrom = {}\nto = {}\n", from, from, to);
}

std::expected<std::size_t, std::string> install_map_packs(const std::filesystem::path& maps_folder) {
  return install_map_packs(maps_folder, DownloadSettings{});
}

std::expected<std::size_t, std::string> install_map_packs(const std::filesystem::path& maps_folder,
                                                          const DownloadSettings& settings) {
  const auto os_failure = [](const platform::OsError& e) { return std::unexpected(platform::describe(e)); };
  if (auto made = platform::create_directories(maps_folder); !made) return os_failure(made.error());
  std::size_t installed = 0;
  for (std::size_t i = 0; i < ERA_YEARS.size(); ++i) {
    const std::int32_t from = ERA_YEARS[i];
    const std::filesystem::path era = maps_folder / fmt::format("world-{}", from);
    const std::filesystem::path manifest = era / "manifest.toml";
    // Whatever stands there, a folder included; a path that cannot be
    // examined counts as not installed.
    if (platform::stat(manifest)) continue;

    auto body = download_text(fmt::format("{}/world_{}.geojson", settings.base_address, from), settings);
    if (!body) return std::unexpected(fmt::format("world_{}: {}", from, body.error()));
    if (auto json = check_json(*body); !json) return std::unexpected(fmt::format("world_{}: {}", from, json.error()));

    // Nothing is written outside the maps folder: a link in place of an
    // era's folder is not followed, nor replaced (it may be the user's own).
    if (auto entry = platform::entry_status(era); entry && entry->is_link) {
      return std::unexpected(fmt::format("refusing to write into {}: it is a symbolic link", era.native()));
    }
    if (auto made = platform::create_directories(era); !made) return os_failure(made.error());
    // The files of an unfinished install are replaced, not inherited: new
    // ones get the user's default permissions, and a link standing in their
    // place is replaced, never written through.
    constexpr platform::AtomicFileOptions kOwnFile{.mode = std::nullopt, .links = platform::LinkPolicy::ReplaceEntry};
    if (auto w = platform::write_file_atomic(era / "admin0.geojson", *body, kOwnFile); !w) {
      return os_failure(w.error());
    }
    // Last: only a complete pack ever counts as installed.
    if (auto w = platform::write_file_atomic(manifest, manifest_text(from, era_end_year(i)), kOwnFile); !w) {
      return os_failure(w.error());
    }
    ++installed;
  }
  return installed;
}

}  // namespace zr::places
