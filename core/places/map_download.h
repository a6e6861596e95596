#pragma once
// The HTTPS download behind the map packs. The shipped program always uses
// the compiled-in address and the system's certificate store; the settings
// exist so that tests can reach a server of their own on the loopback
// address. Nothing of the program (option, switch, environment variable)
// ever sets them.
#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zr::places {

// The public folder of the historical-basemaps GeoJSON files.
inline constexpr std::string_view kMapBaseAddress =
    "https://raw.githubusercontent.com/aourednik/historical-basemaps/master/geojson";

// The largest body taken, counted after content decoding.
inline constexpr std::size_t kMaxMapBodyBytes = 10'485'760;

struct DownloadSettings {
  std::string base_address{kMapBaseAddress};     // files are "{base}/world_{year}.geojson"
  std::optional<std::filesystem::path> ca_file;  // none: the system's store
  std::chrono::milliseconds timeout{60'000};     // for the whole transfer
};

// GETs `url` over HTTPS only (redirects too, at most five), certificates
// verified, gzip and deflate decoded, no cookies or credentials, a client
// made afresh for the call. A status of 400 or above fails; a body beyond
// kMaxMapBodyBytes fails as soon as it grows past it. Invalid UTF-8 in the
// body becomes U+FFFD.
std::expected<std::string, std::string> download_text(const std::string& url, const DownloadSettings& settings);

// install_map_packs with the given settings.
std::expected<std::size_t, std::string> install_map_packs(const std::filesystem::path& maps_folder,
                                                          const DownloadSettings& settings);

}  // namespace zr::places
