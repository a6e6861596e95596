#include "reports/pdf_writer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "reports/fallback_faces.h"
#include "reports/freetype_face.h"
#include "reports/page_text.h"

namespace zr::reports {
namespace {

#if defined(ZR_SANITIZE)
// cairo 1.16 loses a buffer of its own when it finishes a document that
// embeds a CFF face, as the installed Chinese, Japanese and Korean fonts
// are; built without frame pointers, it shows no more of the stack than
// cairo. The leak check is there to find ours, so only a run that embedded
// such a face lets cairo's go.
std::atomic<bool> cff_face_embedded{false};

void note_embedded(FT_Face face) {
  if (std::string_view(FT_Get_Font_Format(face)) == "CFF") cff_face_embedded = true;
}
#else
void note_embedded(FT_Face) {}
#endif

// Called from within cairo, which no exception may cross; a surface
// destroyed on a clean-up path writes through it too.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) noexcept {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

// A FreeType face that a cairo face is made over, with the bytes it reads.
struct OwnedFace {
  FT_Face face;
  std::shared_ptr<const std::string> bytes;  // none for the report faces, which the program carries
};

void done_face(void* owned) {
  auto* face = static_cast<OwnedFace*>(owned);
  close_report_face(face->face);
  delete face;
}

// A cairo face over a FreeType face of our own; null when cairo cannot make
// it. cairo may keep the face in its font caches past this document, so the
// FreeType face and its bytes go when cairo lets go of it, never before.
cairo_font_face_t* cairo_face_over(FT_Face ft, std::shared_ptr<const std::string> bytes) {
  static const cairo_user_data_key_t kOwnedFace{};
  auto* owned = new OwnedFace{ft, std::move(bytes)};
  cairo_font_face_t* made = cairo_ft_font_face_create_for_ft_face(ft, 0);
  if (cairo_font_face_status(made) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(made, &kOwnedFace, owned, &done_face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(made);
    done_face(owned);
    return nullptr;
  }
  return made;
}

// The faces of one document: the two report faces and the installed faces
// that their texts came to need.
struct DocumentFaces {
  std::array<cairo_font_face_t*, 2> report{};
  std::array<FT_Face, 2> report_freetype{};  // under `report`, which owns them
  std::vector<std::pair<const FallbackFace*, cairo_font_face_t*>> installed;

  DocumentFaces() {
    for (Face face : {Face::Regular, Face::Bold}) {
      const auto i = static_cast<std::size_t>(face);
      try {
        report_freetype[i] = open_report_face(face);
      } catch (...) {
        cairo_font_face_destroy(report[0]);
        throw;
      }
      report[i] = cairo_face_over(report_freetype[i], nullptr);
      if (report[i] == nullptr) {
        cairo_font_face_destroy(report[0]);
        throw std::runtime_error("font");
      }
    }
  }
  ~DocumentFaces() {
    for (cairo_font_face_t* f : report) cairo_font_face_destroy(f);
    for (auto& [fallback, face] : installed) cairo_font_face_destroy(face);
  }
  DocumentFaces(const DocumentFaces&) = delete;
  DocumentFaces& operator=(const DocumentFaces&) = delete;

  cairo_font_face_t* of(Face face) const { return report[static_cast<std::size_t>(face)]; }
  // The FreeType face under a report face, which tells the characters it has.
  FT_Face freetype_of(Face face) const { return report_freetype[static_cast<std::size_t>(face)]; }

  // Null when the face cannot be opened; the text then keeps the report face.
  cairo_font_face_t* of(const FallbackFace& fallback) {
    for (auto& [made_for, face] : installed) {
      if (made_for == &fallback) return face;
    }
    cairo_font_face_t* made = nullptr;
    if (FT_Face ft = open_memory_face(*fallback.bytes, fallback.index)) {
      note_embedded(ft);
      made = cairo_face_over(ft, fallback.bytes);
    }
    if (made != nullptr) installed.emplace_back(&fallback, made);
    return made;
  }
};

struct Painter {
  cairo_t* cr;
  DocumentFaces& faces;
  float height = 0;  // of the page: cairo's y runs downwards from the top
  TextPosition at;
  Face face = Face::Regular;
  // cairo paints text and strokes from one source; in the page's terms text
  // is always black and only strokes take the stroke colour.
  StrokeColour stroke;

  double flip(float y) const { return static_cast<double>(height) - y; }

  void operator()(const BeginText&) {}
  void operator()(const EndText&) {}
  void operator()(const TextPosition& p) { at = p; }
  void operator()(const FontAndSize& f) {
    face = f.face;
    cairo_set_font_face(cr, faces.of(f.face));
    cairo_set_font_size(cr, f.size);
  }
  void operator()(const TextRun& run) {
    const std::string text = page_text(run.text);
    cairo_save(cr);
    cairo_translate(cr, at.x, flip(at.y));
    if (at.rotation) cairo_rotate(cr, -static_cast<double>(*at.rotation) * std::numbers::pi / 180.0);
    cairo_move_to(cr, 0, 0);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const std::vector<FacePiece> pieces = split_by_face(text, faces.freetype_of(face), face);
    if (pieces.size() == 1 && pieces[0].fallback == nullptr) {
      cairo_show_text(cr, text.c_str());
    } else {
      // Each piece goes on where the one before it ended.
      for (const FacePiece& piece : pieces) {
        cairo_font_face_t* set_in = piece.fallback ? faces.of(*piece.fallback) : nullptr;
        cairo_set_font_face(cr, set_in ? set_in : faces.of(face));
        cairo_show_text(cr, std::string(piece.text).c_str());
      }
    }
    cairo_restore(cr);
  }
  void operator()(const StrokeColour& c) { stroke = c; }
  void operator()(const LineWidth& w) { cairo_set_line_width(cr, w.width); }
  void operator()(const StrokedPath& path) {
    cairo_new_path(cr);
    const auto& pts = path.points;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const PathPoint& p = pts[i];
      if (i == 0) {
        cairo_move_to(cr, p.x, flip(p.y));
      } else if (p.control && i + 2 < pts.size()) {
        cairo_curve_to(cr, p.x, flip(p.y), pts[i + 1].x, flip(pts[i + 1].y), pts[i + 2].x, flip(pts[i + 2].y));
        i += 2;
      } else {
        cairo_line_to(cr, p.x, flip(p.y));
      }
    }
    if (path.closed) cairo_close_path(cr);
    cairo_set_source_rgb(cr, stroke.r, stroke.g, stroke.b);
    cairo_stroke(cr);
  }
};

}  // namespace

#if defined(ZR_SANITIZE)
// The run ends without static destructors, so fontconfig's configuration,
// kept to the end, is still held when the leak check looks; it holds its
// fonts through encoded offsets that the check cannot follow.
extern "C" const char* __lsan_default_suppressions() {
  return cff_face_embedded ? "leak:libfontconfig.so\nleak:libcairo.so\n" : "leak:libfontconfig.so\n";
}
// Quietly: the program's error output is part of what the tests check.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

std::string write_pdf(const Document& document) {
  std::string bytes;
  const Page first = document.pages.empty() ? a4_portrait_page() : document.pages.front();
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&append_bytes, &bytes, first.width, first.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, page_text(document.title).c_str());
  std::optional<DocumentFaces> faces;
  try {
    faces.emplace();
  } catch (...) {
    cairo_surface_destroy(surface);
    throw;
  }
  cairo_t* cr = cairo_create(surface);
  // Outlines and advances as designed: no hinting, no rounding to the grid.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);

  Painter painter{cr, *faces, 0, TextPosition{}, Face::Regular, StrokeColour{}};
  try {
    for (const Page& page : document.pages) {
      cairo_pdf_surface_set_size(surface, page.width, page.height);
      painter.height = page.height;
      painter.at = TextPosition{};
      painter.stroke = StrokeColour{};
      for (const PageOp& op : page.ops) std::visit(painter, op);
      cairo_show_page(cr);
    }
  } catch (...) {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    throw;
  }
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t written = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  faces.reset();
  if (drawn == CAIRO_STATUS_NO_MEMORY || written == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
  if (drawn != CAIRO_STATUS_SUCCESS || written != CAIRO_STATUS_SUCCESS) throw std::runtime_error("pdf");
  return bytes;
}

}  // namespace zr::reports
