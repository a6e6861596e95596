#pragma once
// Texts from notes, file names and arguments as a terminal is shown them:
// nothing in them may move the cursor, end a line, set a title, ring or
// turn the rest of a line around.
#include <string>
#include <string_view>

namespace zr::text {

// `raw` with each line break (CR LF, CR or LF) one blank and every other
// control character (C0 but tab, DEL, C1: U+0080 to U+009F; the
// bidirectional embeddings, overrides and isolates U+202A to U+202E and
// U+2066 to U+2069; the separators U+2028 and U+2029) one U+FFFD. A text
// without them is taken as it is, without a copy, and the view then points
// into `raw`.
class ConsoleText {
 public:
  explicit ConsoleText(std::string_view raw);
  ConsoleText(const ConsoleText&) = delete;
  ConsoleText& operator=(const ConsoleText&) = delete;

  std::string_view view() const { return view_; }

 private:
  std::string cleaned_;
  std::string_view view_;
};

// Appends `raw` to `out` as ConsoleText shows it.
void append_console_text(std::string& out, std::string_view raw);

}  // namespace zr::text
