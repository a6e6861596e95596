#include "reports/freetype_face.h"

#include <mutex>
#include <stdexcept>

#include "resources/embedded.h"

namespace zr::reports {

FT_Library report_freetype() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) throw std::runtime_error("font");
    return made;
  }();
  return library;
}

FT_Face open_report_face(Face face) {
  const std::string_view bytes = face == Face::Bold ? resources::noto_sans_bold() : resources::noto_sans_regular();
  FT_Face made = nullptr;
  // One library serves every caller; FreeType wants face creation on it serialised.
  static std::mutex lock;
  std::lock_guard guard(lock);
  if (FT_New_Memory_Face(report_freetype(), reinterpret_cast<const FT_Byte*>(bytes.data()),
                         static_cast<FT_Long>(bytes.size()), 0, &made) != 0) {
    throw std::runtime_error("font");
  }
  return made;
}

}  // namespace zr::reports
