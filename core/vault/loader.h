#pragma once
// Loading a vault folder into the Tree.
#include <expected>
#include <filesystem>

#include "model/tree.h"
#include "vault/load_error.h"

namespace zr::vault {

// Reads the vault folder, as the user gave it, into a new Tree. Fails only
// when the folder tree cannot be walked or a note file cannot be read.
std::expected<Tree, LoadError> load_vault(const std::filesystem::path& vault);

}  // namespace zr::vault
