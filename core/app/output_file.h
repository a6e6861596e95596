#pragma once
// Writing the file a command produces (a GEDCOM export, a PDF report).
#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "app/command_context.h"

namespace zr::app {

// Writes `bytes` as the whole content of the file `path` (as written on the
// command line) names, in one step: a temporary file in that file's folder,
// renamed over it, so an old file stays whole on any failure. A link is
// written through, as a shell's redirection would: the file it ends at is
// replaced and the link stays. The path is resolved once, to opened
// folders, and checked and written through those: a link swapped meanwhile
// changes nothing. A path that is or leads to a note of the vault (a ".md"
// file in any of its folders, or a file the load read as a note, whatever
// path names it) or one of the vault's own files is refused: the program
// never changes a note. The error is the message for the error
// path: the refusal, or the system's description of the write error.
std::expected<void, std::string> write_output_file(const CommandContext& ctx, std::string_view path,
                                                   std::string_view bytes);

// Takes the next piece of an output file; false once the write has failed
// (the rest need not be made).
using OutputText = std::function<bool(std::string_view)>;

// As write_output_file, with the content handed piece by piece to the
// function `produce` is given, so that it is never held whole. The target
// is refused or opened before `produce` runs.
std::expected<void, std::string> stream_output_file(const CommandContext& ctx, std::string_view path,
                                                    const std::function<void(const OutputText&)>& produce);

}  // namespace zr::app
