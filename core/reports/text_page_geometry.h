#pragma once
// Where the lines of a running-text page stand: the baselines and margins
// that the page layout and the line breaking share.

namespace zr::reports {

// Millimetres from the bottom edge.
inline constexpr float kFirstBaseline = 280;
inline constexpr float kLowestBaseline = 18;  // a line may start only while the baseline is at least this
inline constexpr float kLeftMargin = 20;      // also the right margin
inline constexpr float kFooterX = 101;
inline constexpr float kFooterY = 10;
inline constexpr float kFooterSize = 9;

// The baseline after a line of `size` points at baseline `y`:
// (size × −0.3528) × 1.6 mm lower, in single precision.
inline float lower_baseline(float y, float size) { return y + (size * -0.3528f) * 1.6f; }

}  // namespace zr::reports
