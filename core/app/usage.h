#pragma once
// The usage text and the single error path of the program.
#include <string>
#include <string_view>

#include "app/console.h"

namespace zr::app {

// Eight lines joined by newlines, without a newline after the last.
std::string usage_text();

// "error: {message}", a newline, the usage text and a newline, on standard
// error. The run then ends with exit code 1.
void print_error_and_usage(Console& console, std::string_view message);

}  // namespace zr::app
