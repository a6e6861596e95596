#pragma once
// Writing the file a command produces (a GEDCOM export, a PDF report).
#include <expected>
#include <string>
#include <string_view>

#include "app/commands.h"

namespace zr::app {

// Writes `bytes` as the whole content of `path` (as written on the command
// line) in one step: a temporary file beside it, renamed over it, so an old
// file stays whole on any failure. A path that would be a note of the vault
// (a ".md" file anywhere in it) or one of the vault's own files is refused:
// the program never changes a note. The error is the message for the error
// path: the refusal, or the system's description of the write error.
std::expected<void, std::string> write_output_file(const CommandContext& ctx, std::string_view path,
                                                   std::string_view bytes);

}  // namespace zr::app
