#pragma once
// What a vault command is handed and what it gives back: the loaded tree and
// the arguments in, an exit code and the lines to say or a message out.
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/current_year.h"
#include "config/config.h"
#include "model/tree.h"
#include "notes/place.h"
#include "platform/open_folder.h"
#include "platform/platform.h"

namespace zr::app {

class PlaceIndexPrefetch;

struct CommandContext {
  // As loaded, the command's own: the output view is made from it in place.
  std::unique_ptr<Tree> tree;
  std::string_view vault;  // the vault folder as written, for what is said of it
  // The vault folder, opened once at the start of the run: every file of the
  // vault is reached from it, so a rename or a swapped link meanwhile
  // changes nothing.
  const platform::OpenFolder& vault_folder;
  // The accepted notes below the vault's "Places", in path order, from the
  // loader's one walk: the place index is built from them.
  std::span<const notes::PlaceNote> place_notes = {};
  std::span<const std::string> args = {};  // the arguments after the command word
  // The identity of every note file the load read, in no particular order:
  // an output is never written over one of them, whatever path names it.
  std::span<const platform::FileId> note_files = {};
  // The identity of every folder the load walked, the root's included, and
  // of every folder it passed over by name: a new note is refused in any of
  // them, whatever path reaches it.
  std::span<const platform::FileId> vault_folders = {};
  // The user's settings, read afresh on each call (so a command that never
  // needs them never reads them).
  config::AppConfig (*settings)() = &config::load_app_config;
  // The calendar year of the current date in UTC.
  std::int32_t (*current_year)() = &current_utc_year;
  // The place index's file, being read since before the load; none when
  // the command was not expected to need it.
  PlaceIndexPrefetch* place_index = nullptr;
};

// What a finished command says: its exit code and its lines for standard
// output, said by the run once the command is done.
struct CommandOutput {
  int status = 0;
  std::string text;
};
// A finished command, or the message for the error path.
using CommandResult = std::expected<CommandOutput, std::string>;
using CommandHandler = CommandResult (*)(CommandContext&);

// Keeps a tree a command is done with until the process ends: freeing a
// large tree record by record would only delay the exit. The sanitizer
// build frees it, so that leak checking stays whole.
void keep_until_exit(std::unique_ptr<const Tree> tree);

}  // namespace zr::app
