#include "app/console.h"
#include "app/fault_exit.h"
#include "app/run.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  zr::app::install_fault_exit();
  zr::platform::ignore_broken_pipe();
  zr::app::StdConsole console;
  return zr::app::run_program(argc, argv, console);
}
