#include "tomlfile/nesting.h"

#include <vector>

namespace zr::tomlfile {
namespace {

// Walks the text once, keeping the line count for the place it reports.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool done() const { return i_ >= text_.size(); }
  char peek(std::size_t ahead = 0) const { return i_ + ahead < text_.size() ? text_[i_ + ahead] : '\0'; }
  bool at(std::string_view s) const { return text_.substr(i_).starts_with(s); }
  void advance(std::size_t n = 1) {
    for (; n > 0 && i_ < text_.size(); --n, ++i_) {
      if (text_[i_] == '\n') {
        ++line_;
        line_begin_ = i_ + 1;
      }
    }
  }
  TextPlace place() const { return TextPlace{line_, static_cast<std::uint32_t>(i_ - line_begin_ + 1)}; }

  // At a comment: up to the line break, which stays.
  void skip_comment() {
    while (!done() && peek() != '\n') advance();
  }

  // At a quote: past the string, single-line or multi-line, basic or
  // literal. A single-line string stops before a line break, as the parser's does.
  void skip_string() {
    const char q = peek();
    const bool basic = q == '"';
    if (at(basic ? "\"\"\"" : "'''")) {
      advance(3);
      while (!done()) {
        if (basic && peek() == '\\') {
          advance(2);
        } else if (peek() == q && peek(1) == q && peek(2) == q) {
          advance(3);
          // Up to two quotes of the content may stand before the closing three.
          for (int k = 0; k < 2 && peek() == q; ++k) advance();
          return;
        } else {
          advance();
        }
      }
      return;
    }
    advance();
    while (!done() && peek() != '\n') {
      if (basic && peek() == '\\') {
        advance(peek(1) == '\n' ? 1 : 2);
      } else if (peek() == q) {
        advance();
        return;
      } else {
        advance();
      }
    }
  }

 private:
  std::string_view text_;
  std::size_t i_ = 0;
  std::uint32_t line_ = 1;
  std::size_t line_begin_ = 0;
};

// An open array or inline table and the depth of the node it is.
struct Open {
  bool inline_table;
  int depth;
};

}  // namespace

std::optional<TextPlace> find_excess_nesting(std::string_view text, int limit) {
  Scanner s(text);
  std::vector<Open> open;
  int table_depth = 0;  // of the table the last header names
  int value_depth = 0;  // of the value after the last "="
  int dots = 0;         // since the last "=", ",", bracket or line break
  bool line_start = true;
  // The depth of a key's value below the innermost table (or of a number's
  // digits below the innermost array), given the dots read so far.
  auto key_depth = [&] {
    const int base = open.empty() ? table_depth : open.back().inline_table ? open.back().depth : open.back().depth + 1;
    return base + dots + 1;
  };
  while (!s.done()) {
    const char c = s.peek();
    switch (c) {
      case '\n':
        s.advance();
        if (open.empty()) {
          line_start = true;
          dots = 0;
        }
        continue;
      case ' ':
      case '\t':
      case '\r': s.advance(); continue;
      case '#': s.skip_comment(); continue;
      case '"':
      case '\'':
        s.skip_string();
        line_start = false;
        continue;
      default: break;
    }
    if (c == '[' && open.empty() && line_start) {
      // A table header: its parts up to the closing bracket.
      const bool array = s.peek(1) == '[';
      s.advance(array ? 2 : 1);
      int parts = 1;
      while (!s.done() && s.peek() != ']' && s.peek() != '\n') {
        if (s.peek() == '"' || s.peek() == '\'') {
          s.skip_string();
          continue;
        }
        if (s.peek() == '.') {
          ++parts;
          if (2 * parts > limit) return s.place();
        }
        s.advance();
      }
      if (2 * parts > limit) return s.place();
      table_depth = 2 * parts;
      while (s.peek() == ']') s.advance();
      line_start = false;
      dots = 0;
      continue;
    }
    line_start = false;
    switch (c) {
      case '[':
      case '{': {
        const int depth = open.empty() || open.back().inline_table ? value_depth : open.back().depth + 1;
        // The array's items, or the inline table's values, lie one deeper.
        if (depth + 1 > limit) return s.place();
        open.push_back(Open{c == '{', depth});
        dots = 0;
        break;
      }
      case ']':
      case '}':
        if (!open.empty()) open.pop_back();
        dots = 0;
        break;
      case ',': dots = 0; break;
      case '=':
        value_depth = key_depth();
        if (value_depth > limit) return s.place();
        dots = 0;
        break;
      case '.':
        ++dots;
        if (key_depth() > limit) return s.place();
        break;
      default: break;
    }
    s.advance();
  }
  return std::nullopt;
}

}  // namespace zr::tomlfile
