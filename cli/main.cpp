/*
 * Sets up fault exits and signal handling before anything else, then runs the program on the
 * standard console and ends with its status.
 */
#include "app/console.h"
#include "app/fault_exit.h"
#include "app/run.h"
#include "platform/atomic_file.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  zr::app::install_fault_exit();
  zr::platform::ignore_broken_pipe();
  zr::platform::ignore_file_size_limit_signal();
  zr::platform::remove_temporary_files_on_signals();
  zr::app::StdConsole console;
  zr::app::end_run(zr::app::run_program(argc, argv, console));
}
