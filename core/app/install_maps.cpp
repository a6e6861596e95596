#include "app/install_maps.h"

#include <fmt/format.h>

#include "app/usage.h"
#include "config/config.h"
#include "places/map_packs.h"
#include "text/console_text.h"

namespace zr::app {

std::filesystem::path maps_folder() { return config::app_data_dir() / "maps"; }

int run_install_maps(Console& console) {
  const std::filesystem::path folder = maps_folder();
  auto installed = places::install_map_packs(folder);
  if (!installed) {
    print_error_and_usage(console, installed.error());
    return 1;
  }
  console.out(fmt::format("installed {} historical map pack(s) into {}\n", *installed,
                          text::ConsoleText(folder.string()).view()));
  return 0;
}

}  // namespace zr::app
