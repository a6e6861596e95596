#include "reports/line_wrap.h"

#include <cmath>
#include <numbers>

#include "reports/page_text.h"
#include "reports/text_page_geometry.h"
#include "text/utf8.h"

namespace zr::reports {
namespace {

constexpr float kPageWidthMm = 210;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
// Continuation lines stand this much further in than the line they go on,
// so that a continued entry does not read as a new one.
constexpr float kHangingIndent = 4;

// True when the blank run at `blank` follows a "p." and comes before a
// digit: a page number stays with the "p." before it.
bool holds_page_number(std::string_view text, std::size_t blank) {
  const std::string_view before = text.substr(0, blank);
  if (!before.ends_with("p.") || (before.size() > 2 && before[before.size() - 3] != ' ')) return false;
  const std::size_t next = text.find_first_not_of(' ', blank);
  return next != std::string_view::npos && text[next] >= '0' && text[next] <= '9';
}

// The byte length of the longest start of `text` that fits `room`: at the
// last blank run before the room is used up when the start holds more than
// blanks, else between characters (one character at least). `rest` is where
// the next line begins (blanks at the break skipped).
std::size_t break_point(std::string_view text, const FontMetrics& metrics, Face face, float size, float room,
                        std::size_t& rest) {
  float width = 0;
  std::size_t last_fit = 0;  // end of the longest start that fits, between characters
  std::size_t blank_break = 0;
  bool seen_word = false;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    const char32_t c = text::utf8::decode(text, i, len);
    if (c == U' ') {
      if (seen_word && (i == 0 || text[i - 1] != ' ') && !holds_page_number(text, i)) blank_break = i;
    } else {
      seen_word = true;
    }
    width += metrics.char_width(face, size, c);
    if (width > room) break;
    i += len;
    last_fit = i;
  }
  if (blank_break > 0) {
    rest = blank_break;
    while (rest < text.size() && text[rest] == ' ') ++rest;
    return blank_break;
  }
  if (last_fit == 0) {
    std::size_t len = 0;
    text::utf8::decode(text, 0, len);
    last_fit = len;
  }
  rest = last_fit;
  return last_fit;
}

}  // namespace

float line_room(float indent) { return (kPageWidthMm - kLeftMargin - (kLeftMargin + indent)) * kMmToPt; }

std::vector<ReportLine> wrap_report_lines(std::vector<ReportLine> lines, const FontMetrics& metrics) {
  std::vector<ReportLine> out;
  out.reserve(lines.size());
  for (ReportLine& line : lines) {
    line.text = page_text(line.text);
    const Face face = line.bold ? Face::Bold : Face::Regular;
    if (line.text.empty() || line_room(line.indent) <= 0 ||
        metrics.text_width(face, line.size, line.text) <= line_room(line.indent)) {
      out.push_back(std::move(line));
      continue;
    }
    std::string_view left = line.text;
    float indent = line.indent;
    bool first = true;
    while (!left.empty()) {
      const float room = line_room(indent);
      std::size_t rest = 0;
      const std::size_t end = metrics.text_width(face, line.size, left) <= room
                                  ? left.size()
                                  : break_point(left, metrics, face, line.size, room, rest);
      if (end == left.size()) rest = end;
      ReportLine piece{.text = std::string(left.substr(0, end)),
                       .anchor = first ? line.anchor : std::nullopt,
                       .size = line.size,
                       .indent = indent,
                       .bold = line.bold};
      out.push_back(std::move(piece));
      first = false;
      indent = line.indent + kHangingIndent;
      left.remove_prefix(rest);
      while (!left.empty() && left.front() == ' ') left.remove_prefix(1);
    }
  }
  return out;
}

std::string cut_label_to_page(std::string_view label, const FontMetrics& metrics, Face face, float size,
                              const TextPosition& at, float page_width, float page_height) {
  const std::string drawn = page_text(label);
  const std::string_view text = drawn;
  const double turn = at.rotation ? static_cast<double>(*at.rotation) * std::numbers::pi / 180.0 : 0.0;
  const double dx = std::cos(turn);
  const double dy = std::sin(turn);
  auto ends_inside = [&](float width) {
    const double x = at.x + width * dx;
    const double y = at.y + width * dy;
    return x >= 0 && x <= page_width && y >= 0 && y <= page_height;
  };
  if (ends_inside(metrics.text_width(face, size, text))) return drawn;
  const float ellipsis = metrics.text_width(face, size, kEllipsis);
  float width = 0;
  std::size_t keep = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    width += metrics.char_width(face, size, text::utf8::decode(text, i, len));
    i += len;
    if (!ends_inside(width + ellipsis)) break;
    keep = i;
  }
  std::string_view start = text.substr(0, keep);
  while (!start.empty() && start.back() == ' ') start.remove_suffix(1);
  return std::string(start) + std::string(kEllipsis);
}

}  // namespace zr::reports
