#pragma once
// The `install-maps` road of the front end: no vault, the map packs go into
// the folder "maps" of the application's per-user data folder.
#include <filesystem>

#include "app/command_context.h"

namespace zr::app {

// <roaming application data>/<application id>/maps.
std::filesystem::path maps_folder();

// Installs the map packs: "installed {} historical map pack(s) into {}"
// (exit code 0), or the failure for the error path.
CommandResult run_install_maps();

}  // namespace zr::app
