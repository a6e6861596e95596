#include "app/console.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace zr::app {
namespace {

void write_all(std::FILE* stream, std::string_view text, const char* name) {
  if (text.empty()) return;
  errno = 0;
  const std::size_t written = std::fwrite(text.data(), 1, text.size(), stream);
  if (written != text.size() || std::fflush(stream) != 0) {
    const int err = errno;
    std::string message = std::string("failed writing to ") + name;
    if (err != 0) message += ": " + platform::describe(platform::os_error_from_errno(err));
    throw InternalFault(message);
  }
}

}  // namespace

void StdConsole::out(std::string_view text) { write_all(stdout, text, "stdout"); }
void StdConsole::err(std::string_view text) { write_all(stderr, text, "stderr"); }

}  // namespace zr::app
