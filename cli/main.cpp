#include "app/console.h"
#include "app/run.h"

int main(int argc, char** argv) {
  zr::app::StdConsole console;
  return zr::app::run_program(argc, argv, console);
}
