#pragma once
// The YAML node tree: libyaml's event stream of one front-matter text, parsed
// once into nodes of our own. Every reader (the generic YamlValue reading, the
// type hint, the typed front-matter readers) walks the same nodes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "yaml/error.h"
#include "yaml/node.h"

namespace zr::yaml {

class Document {
 public:
  // Parses a front-matter text. Never fails as such: a syntax error, an alias
  // to an anchor not yet defined (anchors are registered once their node is
  // complete, so no alias can name the node that contains it) and a second
  // document are recorded and turned into rejections by the readings
  // (see node_reader.h, read_document).
  static Document parse(std::string_view text);
  // Parses another text into this document, as parse does, keeping the
  // storage it grew: a worker that parses note after note then allocates
  // little. The nodes and texts of the text before are gone.
  void reparse(std::string_view text);

  Document() = default;
  Document(Document&&) noexcept = default;
  Document& operator=(Document&&) noexcept = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // The root node: kNoNode when a syntax error came before any node. A text
  // without YAML content has an empty plain scalar as root (`void_root()`),
  // placed at the end of the text.
  NodeId root() const { return root_; }
  bool void_root() const { return void_root_; }

  const Node& node(NodeId id) const { return nodes_[id]; }
  std::size_t node_count() const { return nodes_.size(); }
  // The child ids of a sequence or mapping.
  const NodeId* children(const Node& n) const { return children_.data() + n.first_child; }
  NodeId child(const Node& n, std::size_t i) const { return children_[n.first_child + i]; }

  // The error met while parsing the first document (syntax, unknown anchor,
  // nesting beyond 512 levels: "recursion limit exceeded", aliases replaying
  // more than 100,000 nodes in all: "repetition limit exceeded"), or none.
  // The nodes before it are kept.
  const std::optional<Error>& error() const { return error_; }
  // The text goes on with a second document (or with an error after the first).
  bool more_documents() const { return more_documents_; }
  // The number of events of the first document, which the alias bound is
  // measured against: one per scalar and alias, two per collection.
  std::uint64_t event_count() const { return event_count_; }

 private:
  // Holds the node texts in a few large blocks rather than one allocation
  // per text; blocks never move, so the views stay valid when the document does.
  class TextStore {
   public:
    explicit TextStore(std::size_t first_block = 0) : next_block_(first_block) {}
    // Called for every scalar, tag and anchor: the usual case stays inline.
    std::string_view copy(const char* s, std::size_t n) {
      if (n == 0) return {};
      if (n > left_) grow(n);
      char* out = free_;
      std::memcpy(out, s, n);
      free_ += n;
      left_ -= n;
      return {out, n};
    }
    // Forgets every text; the first block stays when it is big enough.
    void reset(std::size_t first_block);

   private:
    // A new block with room for at least n bytes.
    void grow(std::size_t n);
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t first_size_ = 0;
    char* free_ = nullptr;
    std::size_t left_ = 0;
    std::size_t next_block_;
  };

  std::vector<Node> nodes_;
  TextStore texts_;
  std::vector<NodeId> children_;
  NodeId root_ = kNoNode;
  bool void_root_ = false;
  bool more_documents_ = false;
  std::optional<Error> error_;
  std::uint64_t event_count_ = 0;
  friend class DocumentBuilder;
};

}  // namespace zr::yaml
