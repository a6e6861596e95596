#include "reports/fonts.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "reports/fallback_faces.h"
#include "reports/freetype_face.h"
#include "text/utf8.h"

namespace zr::reports {

// One parsed face with its advances, looked up once per code point. The
// caches make a const FontMetrics unfit for use by two threads at once.
struct FontMetrics::Faces {
  struct One {
    Face which = Face::Regular;
    FT_Face face = nullptr;
    float units_per_em = 1000;
    mutable std::array<std::int32_t, 128> ascii{};
    mutable std::array<bool, 128> ascii_known{};
    mutable std::unordered_map<char32_t, std::int32_t> others;

    std::int32_t advance(char32_t c) const {
      if (c < 128) {
        if (!ascii_known[c]) {
          ascii[c] = lookup(c);
          ascii_known[c] = true;
        }
        return ascii[c];
      }
      auto [it, added] = others.try_emplace(c, 0);
      if (added) it->second = lookup(c);
      return it->second;
    }

    // A code point the face lacks is set in an installed face that has it,
    // its advance taken to this face's units; with none, as the face's
    // missing-glyph symbol (glyph 0).
    std::int32_t lookup(char32_t c) const {
      const FT_UInt glyph = FT_Get_Char_Index(face, c);
      if (glyph == 0) {
        if (const FallbackFace* fallback = fallback_face_for(c, which)) {
          return static_cast<std::int32_t>(std::lround(fallback_advance_em(*fallback, c) * units_per_em));
        }
      }
      FT_Fixed units = 0;
      if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &units) != 0) return 0;
      return static_cast<std::int32_t>(units);
    }
  };
  std::array<One, 2> faces;

  Faces() {
    for (Face f : {Face::Regular, Face::Bold}) {
      One& one = faces[static_cast<std::size_t>(f)];
      one.which = f;
      one.face = open_report_face(f);
      one.units_per_em = static_cast<float>(one.face->units_per_EM);
    }
  }
  ~Faces() {
    for (One& one : faces) close_report_face(one.face);
  }
  Faces(const Faces&) = delete;
  Faces& operator=(const Faces&) = delete;

  const One& of(Face f) const { return faces[static_cast<std::size_t>(f)]; }
};

FontMetrics::FontMetrics() : faces_(std::make_unique<Faces>()) {}
FontMetrics::~FontMetrics() = default;
FontMetrics::FontMetrics(FontMetrics&&) noexcept = default;
FontMetrics& FontMetrics::operator=(FontMetrics&&) noexcept = default;

float FontMetrics::text_width(Face face, float size, std::string_view text) const {
  const Faces::One& one = faces_->of(face);
  std::int64_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    units += one.advance(text::utf8::decode_lossy(text, i, len));
    i += len;
  }
  return static_cast<float>(units) * size / one.units_per_em;
}

float FontMetrics::char_width(Face face, float size, char32_t c) const {
  const Faces::One& one = faces_->of(face);
  return static_cast<float>(one.advance(c == text::utf8::kInvalid ? text::utf8::kReplacement : c)) * size /
         one.units_per_em;
}

ReportFonts load_report_fonts() { return ReportFonts{Face::Regular, Face::Bold, FontMetrics()}; }

}  // namespace zr::reports
