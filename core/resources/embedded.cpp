#include "resources/embedded.h"

extern "C" {
extern const char zr_res_ui_strings_en[];
extern const char zr_res_ui_strings_en_end[];
}

namespace zr::resources {

std::string_view ui_strings_en() {
  return {zr_res_ui_strings_en, static_cast<std::size_t>(zr_res_ui_strings_en_end - zr_res_ui_strings_en)};
}

}  // namespace zr::resources
