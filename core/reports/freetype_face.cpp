/*
 * Makes and drops FreeType faces over font bytes in memory, all from one library made on first
 * use. Opening and closing a face both hold one mutex, so faces are never made and dropped at
 * once; open_report_face picks the carried bytes and throws instead of returning null.
 */
#include "reports/freetype_face.h"

#include <mutex>
#include <stdexcept>

#include "resources/embedded.h"

namespace zr::reports {

FT_Library report_freetype() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    // A throw here leaves the static unset, so the next call tries again.
    if (FT_Init_FreeType(&made) != 0) throw std::runtime_error("font");
    return made;
  }();
  return library;
}

namespace {

// One library serves every caller; FreeType wants the faces of a library
// made and dropped one at a time.
std::mutex& face_lock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

FT_Face open_report_face(Face face) {
  FT_Face made = open_memory_face(face == Face::Bold ? resources::noto_sans_bold() : resources::noto_sans_regular(), 0);
  if (made == nullptr) throw std::runtime_error("font");
  return made;
}

FT_Face open_memory_face(std::string_view bytes, long index) {
  FT_Face made = nullptr;
  // Held before report_freetype, so the library's first creation is covered too.
  std::lock_guard guard(face_lock());
  if (FT_New_Memory_Face(report_freetype(), reinterpret_cast<const FT_Byte*>(bytes.data()),
                         static_cast<FT_Long>(bytes.size()), index, &made) != 0) {
    return nullptr;
  }
  return made;
}

void close_report_face(FT_Face face) {
  std::lock_guard guard(face_lock());
  FT_Done_Face(face);
}

}  // namespace zr::reports
