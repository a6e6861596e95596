#include "reports/pdf_writer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <type_traits>

#include "reports/freetype_face.h"
#include "text/utf8.h"

namespace zr::reports {
namespace {

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void done_face(void* face) { close_report_face(static_cast<FT_Face>(face)); }

// A cairo face over a FreeType face of our own. cairo may keep the face in
// its font caches past this document, so the FreeType face goes when cairo
// lets go of it, never before.
cairo_font_face_t* make_cairo_face(Face face) {
  static const cairo_user_data_key_t kOwnedFace{};
  FT_Face ft = open_report_face(face);
  cairo_font_face_t* made = cairo_ft_font_face_create_for_ft_face(ft, 0);
  if (cairo_font_face_status(made) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(made, &kOwnedFace, ft, &done_face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(made);
    close_report_face(ft);
    throw std::runtime_error("font");
  }
  return made;
}

// cairo stops drawing for good at the first malformed text, so a text that
// is not UTF-8 has its broken bytes shown as U+FFFD.
std::string valid_utf8(const std::string& s) {
  if (text::utf8::is_valid(s)) return s;
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len = 0;
    char32_t c = text::utf8::decode(s, i, len);
    text::utf8::append(out, c == text::utf8::kInvalid ? U'\uFFFD' : c);
    i += len;
  }
  return out;
}

struct Painter {
  cairo_t* cr;
  std::array<cairo_font_face_t*, 2> faces;
  float height = 0;  // of the page: cairo's y runs downwards from the top
  TextPosition at;
  // cairo paints text and strokes from one source; in the page's terms text
  // is always black and only strokes take the stroke colour.
  StrokeColour stroke;

  double flip(float y) const { return static_cast<double>(height) - y; }

  void operator()(const BeginText&) {}
  void operator()(const EndText&) {}
  void operator()(const TextPosition& p) { at = p; }
  void operator()(const FontAndSize& f) {
    cairo_set_font_face(cr, faces[static_cast<std::size_t>(f.face)]);
    cairo_set_font_size(cr, f.size);
  }
  void operator()(const TextRun& run) {
    cairo_save(cr);
    cairo_translate(cr, at.x, flip(at.y));
    if (at.rotation) cairo_rotate(cr, -static_cast<double>(*at.rotation) * std::numbers::pi / 180.0);
    cairo_move_to(cr, 0, 0);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_show_text(cr, valid_utf8(run.text).c_str());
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

std::string write_pdf(const Document& document) {
  std::string bytes;
  const Page first = document.pages.empty() ? a4_portrait_page() : document.pages.front();
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&append_bytes, &bytes, first.width, first.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, valid_utf8(document.title).c_str());
  std::array<cairo_font_face_t*, 2> faces{};
  cairo_t* cr = nullptr;
  try {
    faces = {make_cairo_face(Face::Regular), nullptr};
    faces[1] = make_cairo_face(Face::Bold);
  } catch (...) {
    for (cairo_font_face_t* f : faces) cairo_font_face_destroy(f);
    cairo_surface_destroy(surface);
    throw;
  }
  cr = cairo_create(surface);
  // Outlines and advances as designed: no hinting, no rounding to the grid.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);

  Painter painter{cr, faces, 0, TextPosition{}, StrokeColour{}};
  for (const Page& page : document.pages) {
    cairo_pdf_surface_set_size(surface, page.width, page.height);
    painter.height = page.height;
    painter.at = TextPosition{};
    painter.stroke = StrokeColour{};
    for (const PageOp& op : page.ops) std::visit(painter, op);
    cairo_show_page(cr);
  }
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t written = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  for (cairo_font_face_t* f : faces) cairo_font_face_destroy(f);
  if (drawn != CAIRO_STATUS_SUCCESS || written != CAIRO_STATUS_SUCCESS) throw std::runtime_error("pdf");
  return bytes;
}

}  // namespace zr::reports
