/*
 * Writes console text to the process's standard streams, throws InternalFault when a write fails,
 * and says nothing once another thread has reported a fault.
 */
#include "app/console.h"

#include <string>

#include "app/run_state.h"
#include "platform/platform.h"

namespace zr::app {
namespace {

void write_all(platform::StdStream stream, std::string_view text, const char* name) {
  auto written = platform::write_std_stream(stream, text);
  if (written) return;
  std::string message = std::string("failed writing to ") + name;
  // A zero error code has no system description to add, so the message names only the stream.
  if (written.error().code != 0) message += ": " + platform::describe(written.error());
  throw InternalFault(message);
}

}  // namespace

void StdConsole::out(std::string_view text) {
  say_unless_faulted([&] { write_all(platform::StdStream::Out, text, "stdout"); });
}
void StdConsole::err(std::string_view text) {
  say_unless_faulted([&] { write_all(platform::StdStream::Err, text, "stderr"); });
}

}  // namespace zr::app
