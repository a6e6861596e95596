#pragma once
// The report faces parsed by FreeType, for the font metrics and for the PDF
// writer. A face that cannot be parsed is an internal fault: both faces are
// part of the program, so only a broken build gets there.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_FONT_FORMATS_H

#include <string_view>

#include "reports/page.h"

namespace zr::reports {

// The process's FreeType library, made on first use and kept to the end:
// the PDF writer's faces may outlive one document in its font caches.
FT_Library report_freetype();

// A new FreeType face of `face` over the bytes carried in the program; the
// caller owns it and gives it back with close_report_face. Throws
// std::runtime_error("font") when the face cannot be parsed.
FT_Face open_report_face(Face face);
// A new FreeType face over `bytes`, which must outlive it, given back with
// close_report_face; null when the bytes hold no face numbered `index`.
FT_Face open_memory_face(std::string_view bytes, long index);
void close_report_face(FT_Face face);

}  // namespace zr::reports
