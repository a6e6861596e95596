#pragma once
// Program entry: registrations, arguments, vault, one command, exit code.
#include <span>
#include <string>

#include "app/console.h"

namespace zr::app {

// Registers the product identity, the year-of-date hook and the validation
// thresholds. Later calls change nothing.
void register_process_values();

// One run over the arguments after the program name; returns the exit code
// (0 success, 1 after an error message or a validate run with errors).
int run_cli(std::span<const char* const> args, Console& console);

// The whole program over argv: run_cli with the arguments taken as texts; an
// internal fault ends the process there, with a message on standard error
// and exit code 101 (see exit_with_fault).
int run_program(int argc, const char* const* argv, Console& console);

}  // namespace zr::app
