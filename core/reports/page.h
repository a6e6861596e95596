#pragma once
// The pages of a report as plain values: the drawing operations every
// report page is made of, in points from the page's lower-left corner, y
// upwards. The PDF writer turns them into a document; nothing else draws.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zr::reports {

// Report geometry is worked out in millimetres, in single precision, and
// turned into points when an operation is made.
inline constexpr float kMmToPt = 2.834646f;

// A4 in points: 210 × 297 mm.
inline constexpr float kA4ShortSide = 595.27563f;
inline constexpr float kA4LongSide = 841.88983f;

// The two faces every report is set in.
enum class Face : unsigned char { Regular = 0, Bold = 1 };

// Opens a text object.
struct BeginText {
  friend bool operator==(const BeginText&, const BeginText&) = default;
};

// Sets the text position absolutely: the start of the baseline at (x, y),
// the text direction turned counter-clockwise by `rotation` degrees when given.
struct TextPosition {
  float x = 0;
  float y = 0;
  std::optional<float> rotation;
  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

struct FontAndSize {
  Face face = Face::Regular;
  float size = 0;  // points
  friend bool operator==(const FontAndSize&, const FontAndSize&) = default;
};

// One text shown at the current text position.
struct TextRun {
  std::string text;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct EndText {
  friend bool operator==(const EndText&, const EndText&) = default;
};

// Components from 0 to 1.
struct StrokeColour {
  float r = 0;
  float g = 0;
  float b = 0;
  friend bool operator==(const StrokeColour&, const StrokeColour&) = default;
};

struct LineWidth {
  float width = 0;  // points
  friend bool operator==(const LineWidth&, const LineWidth&) = default;
};

// A point of a path: an end point, or a control point of a cubic Bézier
// curve (two control points, then the curve's end point).
struct PathPoint {
  float x = 0;
  float y = 0;
  bool control = false;
  friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

// Stroked, never filled. The first point is where the path starts.
struct StrokedPath {
  std::vector<PathPoint> points;
  bool closed = false;
  friend bool operator==(const StrokedPath&, const StrokedPath&) = default;
};

using PageOp =
    std::variant<BeginText, TextPosition, FontAndSize, TextRun, EndText, StrokeColour, LineWidth, StrokedPath>;

// One page: its size (media, trim and crop box alike) and its operations in order.
struct Page {
  float width = kA4ShortSide;
  float height = kA4LongSide;
  std::vector<PageOp> ops;
  friend bool operator==(const Page&, const Page&) = default;
};

inline Page a4_portrait_page() { return Page{kA4ShortSide, kA4LongSide, {}}; }
inline Page a4_landscape_page() { return Page{kA4LongSide, kA4ShortSide, {}}; }

// A whole document: its title (in the document information) and its pages.
struct Document {
  std::string title;
  std::vector<Page> pages;
};

}  // namespace zr::reports
