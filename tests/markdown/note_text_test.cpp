/*
 * Tests how note text is split into front matter and body, how a type word maps to a NoteKind, and
 * how the type hint is read from front matter. The split cases fix the rules. Blank lines may come
 * before the opening line, which must be exactly "---". Any later line beginning with "---" closes
 * the front matter, and trailing words on that line are dropped. The front keeps its inner CRLF
 * pairs, while the body turns each CRLF pair into "\n" and has its surrounding whitespace trimmed.
 * Any note whose front matter is not closed gives neither part.
 */
#include "markdown/note_text.h"

#include <gtest/gtest.h>

namespace zr::markdown {
namespace {

// std::nullopt in front means no front matter was found, and in body it means there is no
// non-blank body.
struct SplitCase {
  const char* note;
  std::optional<std::string_view> front;
  std::optional<std::string_view> body;
};

// The "---\n---\n" case shows that the line right after the opening is never taken as the closing
// line. The "---b" case shows that the closing line needs only the three-dash prefix, with the
// body's leading spaces trimmed.
TEST(VaultNoteText, SplitsFrontMatterAndBody) {
  const SplitCase cases[] = {
      {"---\ntype: person\n---\nSome text\n", "type: person", "Some text"},
      {"---\r\ntype: person\r\nx: 1\r\n---\r\nLine 1\r\nLine 2\r\n", "type: person\r\nx: 1", "Line 1\nLine 2"},
      {"\n  \n---\ntype: person\n---\n", "type: person", std::nullopt},
      {"\xEF\xBB\xBF---\ntype: person\n---\nx\n", std::nullopt, std::nullopt},
      {"----\ntype: person\n---\nx\n", std::nullopt, std::nullopt},
      {"--- \ntype: person\n---\nx\n", std::nullopt, std::nullopt},
      {"---", std::nullopt, std::nullopt},
      {"---\n", std::nullopt, std::nullopt},
      {"---\ntype: person\n", std::nullopt, std::nullopt},
      {"---\ntype: person\n---- trailing words\nBody\n", "type: person", "Body"},
      {"---\ntype: person\n--- and more", "type: person", std::nullopt},
      {"---\n\n---\nText\n", "", "Text"},
      {"---\n---\ntype: person\n---\nText\n", "---\ntype: person", "Text"},
      {"---\nnote: |\n  a\n---b\n  c\n---\nTail\n", "note: |\n  a", "c\n---\nTail"},
      {"---\ntype: person\n---\n \t\n", "type: person", std::nullopt},
      {"---\ntype: person\n---\na\rb\r\nc", "type: person", "a\rb\nc"},
      {"---\nt: p\n---\na\r\r\nb\r\rc\r\n\r\nd\re", "t: p", "a\r\nb\r\rc\n\nd\re"},
      {"---\nt: p\n---\n\r\n\rx\r\n\r\n", "t: p", "x"},
      {"---\nt: p\r\r\n---\nx", "t: p", "x"},
      {"  \n---\r\nt: p\n--\n---\r\n\r\nx\r\n", "t: p\n--", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(split_front_matter(c.note), c.front);
    auto body = note_body_after_front_matter(c.note);
    // The body's value is viewed as a string_view so that it compares with the expected optional.
    EXPECT_EQ(body ? std::optional<std::string_view>(*body) : std::nullopt, c.body);
    // Given the front matter found, the same body.
    if (auto front = split_front_matter(c.note)) {
      EXPECT_EQ(note_body_after_front_matter(c.note, *front), body);
    }
  }
}

// Only the exact lowercase words map to a kind; case differs or any other word gives Other.
// Surrounding whitespace, including the escaped character in the second case, is trimmed first.
TEST(VaultNoteText, NoteKindIsExactAfterTrimming) {
  EXPECT_EQ(note_kind_of("person"), NoteKind::Person);
  EXPECT_EQ(note_kind_of(" \u00A0person\t"), NoteKind::Person);
  EXPECT_EQ(note_kind_of("source"), NoteKind::Source);
  EXPECT_EQ(note_kind_of("research"), NoteKind::Research);
  EXPECT_EQ(note_kind_of("place"), NoteKind::Place);
  EXPECT_EQ(note_kind_of("family"), NoteKind::Family);
  EXPECT_EQ(note_kind_of("Person"), NoteKind::Other);
  EXPECT_EQ(note_kind_of("5"), NoteKind::Other);
  EXPECT_EQ(note_kind_of(""), NoteKind::Other);
}

}  // namespace
}  // namespace zr::markdown

namespace zr::markdown {
namespace {

// A scalar of any sort reads as its text. Quotes keep inner spaces, and an anchor on the value is
// dropped. A missing field, a duplicate field, a non-scalar value, a second document, a
// non-mapping or a later parse error all give no hint.
TEST(VaultNoteText, ReadsTypeHint) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"type: person", "person"},
      {"type: \" person \"\nother: [1, {a: b}]", " person "},
      {"type: 5", "5"},
      {"type: true", "true"},
      {"type:", ""},
      {"type: &a person\nkind: *a", "person"},
      {"", std::nullopt},
      {"# only a comment", std::nullopt},
      {"name: x", std::nullopt},
      {"type: [person]", std::nullopt},
      {"type: a\ntype: b", std::nullopt},
      {"[type]: x\ntype: a", std::nullopt},
      {"- type", std::nullopt},
      {"type: a\n---\ntype: b", std::nullopt},
      {"type: a\nbad: [", std::nullopt},
  };
  for (const auto& [fm, want] : cases) {
    auto hint = read_type_hint(fm);
    EXPECT_EQ(hint ? std::optional<std::string>(hint->type) : std::nullopt, want) << fm;
  }
  // The error's text names the field, and it tells a missing field from a duplicate one.
  EXPECT_EQ(read_type_hint("name: x").error().message_text(), "missing field `type`");
  EXPECT_EQ(read_type_hint("type: a\ntype: b").error().message_text(), "duplicate field `type`");
}

}  // namespace
}  // namespace zr::markdown
