#pragma once
// Loading a vault folder into the Tree.
#include <expected>
#include <filesystem>
#include <vector>

#include "model/tree.h"
#include "notes/place.h"
#include "platform/open_folder.h"
#include "platform/platform.h"
#include "vault/load_error.h"
#include "vault/load_options.h"

namespace zr::vault {

// What a load gives beyond the tree: what the place index and the output
// guard read of the notes, taken in the same walk.
struct LoadedVault {
  Tree tree;
  // The accepted place notes below "Places", in path order.
  std::vector<notes::PlaceNote> place_notes;
  // The identity of every note file read, in no particular order: what
  // tells a note by its file, whatever path names it.
  std::vector<platform::FileId> note_files;
  // The identity of every folder walked, the root first, and of every
  // folder the walk passed over by its name: what tells a folder of the
  // vault, whatever path reaches it.
  std::vector<platform::FileId> folders;
};

// Reads the vault folder `folder`, held open, whose path as the user gave it
// is `vault`, into a new Tree. Every file is reached from `folder`, never
// by `vault`, which only makes the paths the tree records. Fails only when
// the folder tree cannot be walked or a note file cannot be read. The
// folder is walked once and every note read once. Without
// `options.note_bodies` no record has a body.
std::expected<LoadedVault, LoadError> load_vault(const platform::OpenFolder& folder, const std::filesystem::path& vault,
                                                 LoadOptions options = {});
// The same for the folder `vault` names, opened first.
std::expected<LoadedVault, LoadError> load_vault(const std::filesystem::path& vault, LoadOptions options = {});

}  // namespace zr::vault
