#pragma once
// Bytes carried inside the program (see cmake/embed.cmake).
#include <string_view>

namespace zr::resources {

// The English UI-strings table (TOML text).
std::string_view ui_strings_en();

// The TrueType faces of the PDF reports: Noto Sans Regular and Noto Sans Bold.
std::string_view noto_sans_regular();
std::string_view noto_sans_bold();

}  // namespace zr::resources
