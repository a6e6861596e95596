#pragma once
// The historical map packs of `install-maps`: one world-border file per era,
// downloaded over HTTPS and kept with a small manifest in a folder of its
// own, "world-<start year>", below the application's maps folder. An era
// counts as installed once anything named manifest.toml stands in its
// folder; installed eras are never fetched again.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace zr::places {

// The start years of the 25 eras, ascending. An era ends the year before the
// next one starts; the last one ends in 1999.
inline constexpr auto ERA_YEARS = std::to_array<std::int32_t>({
    1000, 1100, 1200, 1279, 1300, 1400, 1492, 1500, 1530, 1600, 1650, 1700, 1715,
    1783, 1800, 1815, 1880, 1900, 1914, 1920, 1930, 1938, 1945, 1960, 1994,
});
static_assert(ERA_YEARS.size() == 25, "one start year per era");

// The last year of the era ERA_YEARS[index].
std::int32_t era_end_year(std::size_t index);

// The three lines of an era's manifest.toml, each ended by a line feed.
std::string manifest_text(std::int32_t from, std::int32_t to);

// Installs every era not installed yet into `maps_folder` (created with its
// parents), one after another; returns how many were installed. The first
// failure ends the call: "world_<year>: <reason>" for a download or a body
// that is not one JSON value, the system's text for a folder or file that
// cannot be made, "refusing to write into <era folder>: it is a symbolic
// link" for an era to install whose folder is a link. Eras installed before
// it stay installed.
std::expected<std::size_t, std::string> install_map_packs(const std::filesystem::path& maps_folder);

}  // namespace zr::places
