#pragma once
// Note text: the front-matter block, the body after it and the note's kind.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "yaml/document.h"
#include "yaml/node_reader.h"

namespace zr::markdown {

// What the front-matter key `type` says a note is.
enum class NoteKind : std::uint8_t { Person, Source, Research, Place, Family, Other };

// The first record read from every front matter: its required key `type`.
struct TypeHint {
  std::string type;
};

// The front-matter text: after optional leading white space, a line of exactly
// "---", then everything up to the first line feed followed by "---" (trailing
// carriage returns dropped). None when either line is missing. A view into `note`.
std::optional<std::string_view> split_front_matter(std::string_view note);

// The body after the closing line, trimmed, with CR LF turned into LF; none
// without front matter or when nothing but white space follows.
std::optional<std::string> note_body_after_front_matter(std::string_view note);
// The same, given the front matter that split_front_matter found in `note`:
// the note is not searched again.
std::optional<std::string> note_body_after_front_matter(std::string_view note, std::string_view front);

// The front matter's `type` as written: one YAML document holding a mapping
// with exactly one key `type` whose value is a scalar; other keys are passed
// over. Fails otherwise ("missing field `type`", "duplicate field `type`").
yaml::Result<TypeHint> read_type_hint(const yaml::Document& doc);
yaml::Result<TypeHint> read_type_hint(std::string_view front_matter);

// The kind named by a `type` text, trimmed and compared exactly.
NoteKind note_kind_of(std::string_view type);

}  // namespace zr::markdown
