#include "reports/page_text.h"

#include "text/utf8.h"

namespace zr::reports {
namespace {

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// True when the text is drawn as it is, which is the case of nearly every text.
bool drawn_as_is(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    const char32_t c = text::utf8::decode(text, i, len);
    if (c == text::utf8::kInvalid || is_control(c)) return false;
    i += len;
  }
  return true;
}

}  // namespace

std::string page_text(std::string_view text) {
  if (drawn_as_is(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    const char32_t c = text::utf8::decode_lossy(text, i, len);
    if (c == U'\r' || c == U'\n' || c == U'\t') {
      out.push_back(' ');
      if (c == U'\r' && i + 1 < text.size() && text[i + 1] == '\n') ++len;
    } else if (!is_control(c)) {
      text::utf8::append(out, c);
    }
    i += len;
  }
  return out;
}

}  // namespace zr::reports
