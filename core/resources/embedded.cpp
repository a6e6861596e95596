/*
 * Exposes byte blobs linked into the program as string views. Each blob is delimited by a start
 * symbol and an end symbol, and between measures the bytes from one to the other.
 */
#include "resources/embedded.h"

#include <cstddef>

extern "C" {
extern const char zr_res_ui_strings_en[];
extern const char zr_res_ui_strings_en_end[];
extern const char zr_res_noto_sans_regular[];
extern const char zr_res_noto_sans_regular_end[];
extern const char zr_res_noto_sans_bold[];
extern const char zr_res_noto_sans_bold_end[];
}

namespace zr::resources {
namespace {

// The length is end minus begin, so each end symbol must not come before its start.
std::string_view between(const char* begin, const char* end) { return {begin, static_cast<std::size_t>(end - begin)}; }

}  // namespace

std::string_view ui_strings_en() { return between(zr_res_ui_strings_en, zr_res_ui_strings_en_end); }
std::string_view noto_sans_regular() { return between(zr_res_noto_sans_regular, zr_res_noto_sans_regular_end); }
std::string_view noto_sans_bold() { return between(zr_res_noto_sans_bold, zr_res_noto_sans_bold_end); }

}  // namespace zr::resources
