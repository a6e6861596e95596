#pragma once
// Small text rules shared by every module.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zr::text {

// The Unicode White_Space property (25 code points).
bool is_white_space(char32_t c);

// Removes white space at both ends.
std::string_view trim(std::string_view s);
std::string_view trim_start(std::string_view s);
std::string_view trim_end(std::string_view s);

// Empty after trimming.
bool is_blank(std::string_view s);

// The trimmed text, or none when it is blank.
std::optional<std::string> trimmed_non_blank(std::string_view s);

}  // namespace zr::text
