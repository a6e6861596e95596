#pragma once
// The one gate of every text drawn on a report page: a page line has no
// line breaks and no control characters, which the faces would show as
// boxes, and is valid UTF-8, without which the PDF writer stops drawing.
#include <string>
#include <string_view>

namespace zr::reports {

// `text` as a page draws it: a carriage return, a line feed, a carriage
// return followed by a line feed, and a tab each become one blank (a tab
// dropped would join two words); every other control character (U+0000 to
// U+001F, U+007F to U+009F) is dropped; a byte that starts no well-formed
// UTF-8 sequence becomes U+FFFD. Texts split into lines on purpose are split
// before they get here.
std::string page_text(std::string_view text);

}  // namespace zr::reports
