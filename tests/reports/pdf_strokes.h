#pragma once
// The strokes on the pages of a PDF as a reader paints them, read from the
// uncompressed file `qpdf --qdf --object-streams=disable` makes: each stroked
// path with the stroke colour and line width in force, the operators that
// built it and its points in page space (points, y upwards).
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zr::reports::fixture {

struct PdfPoint {
  double x = 0;
  double y = 0;
};

struct PdfStroke {
  std::array<double, 3> colour{};  // RGB, 0 to 1
  double width = 1;                // in page space
  std::string shape;               // the path operators in order, e.g. "mcl" or "re"
  std::vector<PdfPoint> points;    // end points of the segments, corners of a rectangle
};

namespace pdf_detail {

// a b c d e f of a PDF matrix.
using Matrix = std::array<double, 6>;

inline Matrix times(const Matrix& m, const Matrix& n) {
  return {m[0] * n[0] + m[1] * n[2], m[0] * n[1] + m[1] * n[3],        m[2] * n[0] + m[3] * n[2],
          m[2] * n[1] + m[3] * n[3], m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]};
}

struct State {
  Matrix ctm{1, 0, 0, 1, 0, 0};
  std::array<double, 3> colour{};
  double width = 1;
};

// Skips a string, hex string, array or dictionary bracket at `at`; false
// when `at` starts none of them.
inline bool skip_delimited(std::string_view s, std::size_t& at) {
  if (s[at] == '(') {
    int depth = 0;
    for (; at < s.size(); ++at) {
      if (s[at] == '\\') {
        ++at;
      } else if (s[at] == '(') {
        ++depth;
      } else if (s[at] == ')' && --depth == 0) {
        ++at;
        return true;
      }
    }
    return true;
  }
  if (s[at] == '<' || s[at] == '>' || s[at] == '[' || s[at] == ']' || s[at] == '{' || s[at] == '}') {
    if (s[at] == '<' && at + 1 < s.size() && s[at + 1] != '<') {
      at = s.find('>', at);
      at = at == std::string_view::npos ? s.size() : at + 1;
    } else {
      ++at;
    }
    return true;
  }
  return false;
}

}  // namespace pdf_detail

// The strokes of one content stream, in painting order.
inline std::vector<PdfStroke> strokes_of_content(std::string_view s) {
  using namespace pdf_detail;
  std::vector<PdfStroke> strokes;
  std::vector<State> saved;
  State state;
  std::vector<double> operands;
  PdfStroke path;
  const auto point = [&](double x, double y) {
    const Matrix& m = state.ctm;
    path.points.push_back({m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]});
  };
  const auto operand = [&](std::size_t from_end) { return operands[operands.size() - from_end]; };
  for (std::size_t at = 0; at < s.size();) {
    const unsigned char ch = static_cast<unsigned char>(s[at]);
    if (std::isspace(ch)) {
      ++at;
      continue;
    }
    if (s[at] == '%') {
      at = s.find('\n', at);
      if (at == std::string_view::npos) break;
      continue;
    }
    if (skip_delimited(s, at)) {
      operands.clear();
      continue;
    }
    // A name (skipped), a number or an operator: up to the next blank or delimiter.
    const bool name = s[at] == '/';
    std::size_t end = name ? at + 1 : at;
    while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end])) &&
           std::string_view("()<>[]{}/%").find(s[end]) == std::string_view::npos) {
      ++end;
    }
    if (name) {
      at = end;
      continue;
    }
    const std::string token(s.substr(at, end - at));
    at = end;
    if (std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '-' || token[0] == '+' || token[0] == '.') {
      operands.push_back(std::stod(token));
      continue;
    }
    const std::size_t n = operands.size();
    if (token == "q") {
      saved.push_back(state);
    } else if (token == "Q" && !saved.empty()) {
      state = saved.back();
      saved.pop_back();
    } else if (token == "cm" && n >= 6) {
      state.ctm = times({operand(6), operand(5), operand(4), operand(3), operand(2), operand(1)}, state.ctm);
    } else if (token == "RG" && n >= 3) {
      state.colour = {operand(3), operand(2), operand(1)};
    } else if (token == "G" && n >= 1) {
      state.colour = {operand(1), operand(1), operand(1)};
    } else if (token == "w" && n >= 1) {
      const Matrix& m = state.ctm;
      state.width = operand(1) * std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2]));
    } else if ((token == "m" || token == "l") && n >= 2) {
      path.shape += token;
      point(operand(2), operand(1));
    } else if (token == "c" && n >= 6) {
      path.shape += token;
      point(operand(2), operand(1));
    } else if ((token == "v" || token == "y") && n >= 4) {
      path.shape += token;
      point(operand(2), operand(1));
    } else if (token == "re" && n >= 4) {
      path.shape += token;
      const double x = operand(4), y = operand(3), w = operand(2), h = operand(1);
      point(x, y);
      point(x + w, y);
      point(x + w, y + h);
      point(x, y + h);
    } else if (token == "h") {
      path.shape += token;
    } else if (token == "S" || token == "s") {
      if (token == "s") path.shape += "h";
      path.colour = state.colour;
      path.width = state.width;
      strokes.push_back(std::move(path));
      path = {};
    } else if (token == "n" || token == "f" || token == "F" || token == "f*" || token == "B" || token == "B*" ||
               token == "b" || token == "b*") {
      path = {};  // a clip or a fill: not a line
    }
    operands.clear();
  }
  return strokes;
}

// The strokes of each page of a file `qpdf --qdf` wrote, one list a page.
inline std::vector<std::vector<PdfStroke>> strokes_by_page(std::string_view qdf) {
  std::vector<std::vector<PdfStroke>> pages;
  constexpr std::string_view kMarker = "%% Contents for page ";
  for (std::size_t at = qdf.find(kMarker); at != std::string_view::npos; at = qdf.find(kMarker, at + 1)) {
    const std::size_t open = qdf.find("stream\n", at);
    const std::size_t close = qdf.find("\nendstream", open);
    if (open == std::string_view::npos || close == std::string_view::npos) break;
    pages.push_back(strokes_of_content(qdf.substr(open + 7, close - open - 7)));
  }
  return pages;
}

}  // namespace zr::reports::fixture
