#include "text/console_text.h"

namespace zr::text {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Byte length of the control character that starts at raw[i], 0 when there is none.
std::size_t control_at(std::string_view raw, std::size_t i) {
  const auto b = static_cast<unsigned char>(raw[i]);
  if (b < 0x20) return b == '\t' ? 0 : 1;
  if (b == 0x7F) return 1;
  // C1 controls are the two-byte sequences C2 80 to C2 9F.
  if (b == 0xC2 && i + 1 < raw.size()) {
    const auto next = static_cast<unsigned char>(raw[i + 1]);
    if (next >= 0x80 && next <= 0x9F) return 2;
  }
  // What reorders the rest of a line on a bidirectional terminal, or ends
  // it: the embeddings and overrides U+202A to U+202E (E2 80 AA to AE), the
  // isolates U+2066 to U+2069 (E2 81 A6 to A9), and the line and paragraph
  // separators U+2028 and U+2029 (E2 80 A8 and A9).
  if (b == 0xE2 && i + 2 < raw.size()) {
    const auto second = static_cast<unsigned char>(raw[i + 1]);
    const auto third = static_cast<unsigned char>(raw[i + 2]);
    if (second == 0x80 && third >= 0xA8 && third <= 0xAE) return 3;
    if (second == 0x81 && third >= 0xA6 && third <= 0xA9) return 3;
  }
  return 0;
}

std::size_t first_control(std::string_view raw) {
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const auto b = static_cast<unsigned char>(raw[i]);
    // Most bytes are printable ASCII or start nothing of interest.
    if (b >= 0x20 && b != 0x7F && b != 0xC2 && b != 0xE2) continue;
    if (control_at(raw, i) != 0) return i;
  }
  return std::string_view::npos;
}

void append_from(std::string& out, std::string_view raw, std::size_t i) {
  out.append(raw.substr(0, i));
  while (i < raw.size()) {
    const std::size_t len = control_at(raw, i);
    if (len == 0) {
      out.push_back(raw[i++]);
      continue;
    }
    if (raw[i] == '\r' || raw[i] == '\n') {
      out.push_back(' ');
      i += raw.compare(i, 2, "\r\n") == 0 ? 2 : 1;
    } else {
      out.append(kReplacement);
      i += len;
    }
  }
}

}  // namespace

ConsoleText::ConsoleText(std::string_view raw) : view_(raw) {
  const std::size_t first = first_control(raw);
  if (first == std::string_view::npos) return;
  cleaned_.reserve(raw.size() + 8);
  append_from(cleaned_, raw, first);
  view_ = cleaned_;
}

void append_console_text(std::string& out, std::string_view raw) {
  const std::size_t first = first_control(raw);
  if (first == std::string_view::npos) {
    out.append(raw);
    return;
  }
  append_from(out, raw, first);
}

}  // namespace zr::text
