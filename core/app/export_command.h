#pragma once
// The `export <out-file>` command: the whole output view written in the
// format the output file's extension chooses (any path gets GEDCOM).
#include <optional>
#include <string_view>

#include "app/command_context.h"

namespace zr::app {

// The text after the last "." of the path's last component; none when the
// path has no last component, it is "..", or its only "." is its first
// character. A component ending in "." has the empty extension.
std::optional<std::string_view> output_extension(std::string_view path);

// Builds the file from the output view and the place index, writes it over
// the output path as it is made (in one step: the old file stays whole on
// any failure) and prints "exported {} ({})"; the message of a
// failed write otherwise.
CommandResult run_export(CommandContext& ctx);

}  // namespace zr::app
