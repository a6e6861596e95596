#pragma once
// Faces of installed fonts for the characters that the two report faces
// lack, such as Chinese, Japanese and Korean names. Text that the report
// faces cover never reaches here, so it is set exactly as without them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "reports/freetype_face.h"
#include "reports/page.h"

namespace zr::reports {

// One face of an installed font file, read whole into memory and kept for
// the rest of the run.
struct FallbackFace {
  std::shared_ptr<const std::string> bytes;  // the whole file, which FreeType reads from
  long index = 0;                            // of the face in the file
  FT_Face face = nullptr;                    // for coverage and advances; the PDF writer opens its own
};

// The installed face that shows `c` for a text set in the report face
// `face`, of the same weight where the system has one; null when no
// installed font has the character. Found once per character and weight and
// remembered. Throws std::bad_alloc when memory runs out.
const FallbackFace* fallback_face_for(char32_t c, Face face);

// The advance of `c` in `fallback`, in em, as the PDF writer sets it.
double fallback_advance_em(const FallbackFace& fallback, char32_t c);

// A stretch of a text run and the face it is set in: null for the run's
// own report face.
struct FacePiece {
  std::string_view text;
  const FallbackFace* fallback = nullptr;
  friend bool operator==(const FacePiece&, const FacePiece&) = default;
};

// `text` (valid UTF-8) cut where the face changes: every character that
// `own` (the FreeType face of the report face `face`) lacks and an installed
// face has goes to that face; the rest stays with `own`, a character that no
// face has included. A text `own` covers whole is one piece.
std::vector<FacePiece> split_by_face(std::string_view text, FT_Face own, Face face);

}  // namespace zr::reports
