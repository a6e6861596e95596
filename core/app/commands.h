#pragma once
// The vault commands: their words, their numbers of further arguments and
// their handlers (each in a file of its own, on command_context.h).
#include <cstddef>
#include <span>
#include <string_view>

#include "app/command_context.h"

namespace zr::app {

struct CommandDef {
  std::string_view word;
  std::size_t arg_count;
  CommandHandler handler;
  // The command prints note bodies; the others load the tree without them.
  bool reads_note_bodies = false;
  // The command builds the place index: its file is read while the vault loads.
  bool reads_place_index = false;
};

std::span<const CommandDef> command_table();

// The row whose word matches exactly (case-sensitive) and which takes exactly
// `arg_count` further arguments; none otherwise.
const CommandDef* find_command(std::string_view word, std::size_t arg_count);

}  // namespace zr::app
