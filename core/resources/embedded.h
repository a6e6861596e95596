#pragma once
// Bytes carried inside the program (see cmake/embed.cmake).
#include <string_view>

namespace zr::resources {

// The English UI-strings table (TOML text).
std::string_view ui_strings_en();

}  // namespace zr::resources
