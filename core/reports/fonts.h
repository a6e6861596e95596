#pragma once
// The two faces of one report document: the handles its page operations
// name, and the widths of texts set in them, for the layout rules that keep
// text on the page.
#include <memory>
#include <string_view>

#include "reports/page.h"

namespace zr::reports {

// Advance widths of the report faces, as the PDF writer sets them: glyph
// advances without hinting and without kerning, one glyph per code point,
// taken from an installed face for a code point the report face lacks.
class FontMetrics {
 public:
  // Parses both faces. Throws std::runtime_error("font") when one cannot be parsed.
  FontMetrics();
  ~FontMetrics();
  FontMetrics(FontMetrics&&) noexcept;
  FontMetrics& operator=(FontMetrics&&) noexcept;

  // Width in points of `text` (UTF-8) in `face` at `size` points.
  float text_width(Face face, float size, std::string_view text) const;
  // Width in points of one code point; a byte that starts no well-formed
  // sequence counts as U+FFFD.
  float char_width(Face face, float size, char32_t c) const;

 private:
  struct Faces;
  std::unique_ptr<Faces> faces_;
};

// `regular` is Noto Sans Regular and `bold` Noto Sans Bold.
struct ReportFonts {
  Face regular = Face::Regular;
  Face bold = Face::Bold;
  FontMetrics metrics;
};

// The faces of a new document (see FontMetrics for the one failure).
ReportFonts load_report_fonts();

}  // namespace zr::reports
