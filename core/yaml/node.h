#pragma once
// One node of a parsed front-matter text: a scalar, a sequence, a mapping or
// an alias, as the document (document.h) holds it.
#include <cstdint>
#include <string_view>

#include "yaml/error.h"

namespace zr::yaml {

using NodeId = std::uint32_t;
inline constexpr NodeId kNoNode = 0xFFFFFFFFu;

enum class NodeKind : std::uint8_t { Scalar, Sequence, Mapping, Alias };
enum class ScalarStyle : std::uint8_t { Plain, SingleQuoted, DoubleQuoted, Literal, Folded };

struct Node {
  NodeKind kind = NodeKind::Scalar;
  ScalarStyle style = ScalarStyle::Plain;  // scalars
  bool flow = false;                       // sequences and mappings written in flow style
  // The collection's end was never reached (a syntax error or an unknown
  // anchor cut the text short); reading past its last child gives the
  // document's error.
  bool truncated = false;
  // Reading the value whole surely succeeds and gives plain values only:
  // no alias, tag or cut-short collection anywhere in it, and every mapping
  // keyed by distinct texts that resolve to strings (see reads_plainly).
  // Noted while the document is built, so no reading scans for it again.
  bool plain = false;
  // Nesting levels that reading the value whole takes (0 for a scalar).
  std::uint16_t height = 0;
  Mark mark;  // where the node begins (line and column from 1)
  // The texts live in the document's own storage, valid while it lives.
  std::string_view tag;     // as libyaml resolves it ("!private", "tag:yaml.org,2002:str"); empty: none
  std::string_view anchor;  // the anchor defined on this node; empty: none
  std::string_view text;  // scalars: the value (quotes removed, escapes and folding applied); aliases: the anchor name
  NodeId target = kNoNode;        // aliases: the node the anchor names
  std::uint32_t first_child = 0;  // index into Document::children()
  std::uint32_t child_count = 0;  // sequences: items; mappings: 2 per entry (key, value)
  std::uint64_t weight = 1;       // events the node spans (2 per collection, 1 per scalar or alias)

  bool is_scalar() const { return kind == NodeKind::Scalar; }
  bool is_plain() const { return kind == NodeKind::Scalar && style == ScalarStyle::Plain; }
  bool is_empty_plain() const { return is_plain() && text.empty(); }
};

}  // namespace zr::yaml
