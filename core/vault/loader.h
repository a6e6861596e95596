#pragma once
// Loading a vault folder into the Tree.
#include <expected>
#include <filesystem>
#include <vector>

#include "model/tree.h"
#include "notes/place.h"
#include "platform/platform.h"
#include "vault/load_options.h"
#include "vault/load_error.h"

namespace zr::vault {

// Reads the vault folder, as the user gave it, into a new Tree. Fails only
// when the folder tree cannot be walked or a note file cannot be read. The
// folder is walked once and every note read once; `place_notes`, when given,
// receives the accepted place notes below "Places" in path order, for the
// place index. Without `options.note_bodies` no record has a body.
// `note_files`, when given, receives the identity of every note file read,
// in no particular order: what tells a note by its file, whatever path
// names it.
std::expected<Tree, LoadError> load_vault(const std::filesystem::path& vault,
                                          std::vector<notes::PlaceNote>* place_notes = nullptr,
                                          LoadOptions options = {},
                                          std::vector<platform::FileId>* note_files = nullptr);

}  // namespace zr::vault
