#pragma once
// The `install-maps` road of the front end: no vault, the map packs go into
// the folder "maps" of the application's per-user data folder.
#include <filesystem>

#include "app/console.h"

namespace zr::app {

// <roaming application data>/<application id>/maps.
std::filesystem::path maps_folder();

// Installs the map packs and prints "installed {} historical map pack(s)
// into {}" on standard output (exit code 0), or takes the failure to the
// error path (exit code 1).
int run_install_maps(Console& console);

}  // namespace zr::app
