/*
 * Runs the install-maps command: installs the map packs into the maps folder of the per-user data
 * folder and reports how many were installed and where.
 */
#include "app/install_maps.h"

#include <fmt/format.h>

#include "config/config.h"
#include "places/map_packs.h"
#include "text/console_text.h"

namespace zr::app {

std::filesystem::path maps_folder() { return config::app_data_dir() / "maps"; }

CommandResult run_install_maps() {
  const std::filesystem::path folder = maps_folder();
  auto installed = places::install_map_packs(folder);
  // The installer's own message goes to the error path unchanged.
  if (!installed) return std::unexpected(std::move(installed.error()));
  return CommandOutput{.status = 0,
                       .text = fmt::format("installed {} historical map pack(s) into {}\n", *installed,
                                           text::ConsoleText(folder.string()).view())};
}

}  // namespace zr::app
