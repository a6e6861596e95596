#include "yaml/document.h"

#include <yaml.h>

#include "yaml/resolve.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>

namespace zr::yaml {

namespace {

// Nesting deeper than any reading accepts is cut off while parsing: the
// parser's cost grows with the square of the nesting depth.
constexpr std::size_t kParseDepthLimit = 512;

// Nodes that aliases may replay in one note, counting the nodes of aliases
// inside what they replay: far more than a real note uses, and with it a
// reading of the note stays within some tens of megabytes whatever the size of
// the note. Beyond it every reading fails with "repetition limit exceeded".
constexpr std::uint64_t kReplayBudget = 100'000;

Mark mark_of(const yaml_mark_t& m) {
  Mark out;
  out.line = static_cast<std::uint32_t>(m.line) + 1;
  out.column = static_cast<std::uint32_t>(m.column) + 1;
  out.index = m.index;
  return out;
}

std::string mark_text(const yaml_mark_t& m) {
  if (m.line != 0 || m.column != 0) {
    return "line " + std::to_string(m.line + 1) + " column " + std::to_string(m.column + 1);
  }
  return "position " + std::to_string(m.index);
}

// libyaml's error in the words the reader shows: the problem and its
// position, then the context and its position when that differs.
Error syntax_error(const yaml_parser_t& p) {
  std::string text = p.problem ? p.problem : "unknown YAML error";
  if (p.problem_mark.line != 0 || p.problem_mark.column != 0) {
    text += " at " + mark_text(p.problem_mark);
  } else if (p.problem_offset != 0) {
    text += " at position " + std::to_string(p.problem_offset);
  }
  if (p.context) {
    text += ", ";
    text += p.context;
    if ((p.context_mark.line != 0 || p.context_mark.column != 0) &&
        (p.context_mark.line != p.problem_mark.line || p.context_mark.column != p.problem_mark.column)) {
      text += " at " + mark_text(p.context_mark);
    }
  }
  return Error::syntax(std::move(text), mark_of(p.problem_mark));
}

std::string_view c_view(const yaml_char_t* s) {
  return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

// libyaml fails for want of memory only as a memory error: that is the
// program's fault, not the note's, and leaves as std::bad_alloc.
void throw_if_out_of_memory(const yaml_parser_t& p) {
  if (p.error == YAML_MEMORY_ERROR) throw std::bad_alloc();
}

struct ParserGuard {
  yaml_parser_t parser;
  ParserGuard() {
    // A failed initialisation has freed what it took.
    if (!yaml_parser_initialize(&parser)) throw std::bad_alloc();
  }
  ~ParserGuard() { yaml_parser_delete(&parser); }
  ParserGuard(const ParserGuard&) = delete;
  ParserGuard& operator=(const ParserGuard&) = delete;
};

struct EventGuard {
  yaml_event_t event;
  bool live = false;
  ~EventGuard() { reset(); }
  void reset() {
    if (live) yaml_event_delete(&event);
    live = false;
  }
};

}  // namespace

void Document::TextStore::grow(std::size_t n) {
  const std::size_t size = std::max({n, next_block_, std::size_t{256}});
  if (blocks_.empty()) first_size_ = size;
  blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
  free_ = blocks_.back().get();
  left_ = size;
  next_block_ = 1024;
}

void Document::TextStore::reset(std::size_t first_block) {
  if (!blocks_.empty() && first_size_ >= first_block) {
    blocks_.resize(1);
    free_ = blocks_.front().get();
    left_ = first_size_;
    next_block_ = 1024;
    return;
  }
  blocks_.clear();
  free_ = nullptr;
  left_ = 0;
  next_block_ = first_block;
}

class DocumentBuilder {
 public:
  explicit DocumentBuilder(Document& doc) : doc_(doc) {
    open_.clear();
    kids_.clear();
  }

  void build(std::string_view text) {
    ParserGuard pg;
    yaml_parser_set_input_string(&pg.parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    EventGuard ev;
    bool document_done = false;
    for (;;) {
      ev.reset();
      if (!yaml_parser_parse(&pg.parser, &ev.event)) {
        throw_if_out_of_memory(pg.parser);
        if (document_done) {
          doc_.more_documents_ = true;
        } else {
          fail(syntax_error(pg.parser));
        }
        return;
      }
      ev.live = true;
      const yaml_event_t& e = ev.event;
      const Mark at = mark_of(e.start_mark);
      switch (e.type) {
        case YAML_NO_EVENT:
          // libyaml hands out empty events once it has failed or ended; every
          // stream ends with its own event first, so one here is a failure and
          // asking again would never get further.
          throw_if_out_of_memory(pg.parser);
          fail(pg.parser.error != YAML_NO_ERROR ? syntax_error(pg.parser)
                                                : Error::syntax("unexpected end of the event stream", at));
          return;
        case YAML_STREAM_START_EVENT: break;
        case YAML_STREAM_END_EVENT:
          if (!document_done) {
            // No document at all: one document whose root is an empty value.
            Node n;
            n.mark = at;
            n.plain = true;
            doc_.root_ = add(std::move(n));
            doc_.void_root_ = true;
            doc_.event_count_ = 1;
          }
          return;
        case YAML_DOCUMENT_START_EVENT:
          if (document_done) {
            doc_.more_documents_ = true;
            return;
          }
          break;
        case YAML_DOCUMENT_END_EVENT: document_done = true; break;
        case YAML_ALIAS_EVENT: {
          auto it = anchors_.find(c_view(e.data.alias.anchor));
          if (it == anchors_.end()) {
            fail(Error::unknown_anchor(at));
            return;
          }
          replayed_ += it->second.expanded;
          if (replayed_ > kReplayBudget) {
            fail(Error::repetition_limit());
            return;
          }
          visits_ += it->second.expanded;
          Node n;
          n.kind = NodeKind::Alias;
          n.mark = at;
          n.text = it->first;
          n.target = it->second.id;
          ++doc_.event_count_;
          attach(add(std::move(n)));
          break;
        }
        case YAML_SCALAR_EVENT: {
          Node n;
          n.kind = NodeKind::Scalar;
          n.mark = at;
          switch (e.data.scalar.style) {
            case YAML_SINGLE_QUOTED_SCALAR_STYLE: n.style = ScalarStyle::SingleQuoted; break;
            case YAML_DOUBLE_QUOTED_SCALAR_STYLE: n.style = ScalarStyle::DoubleQuoted; break;
            case YAML_LITERAL_SCALAR_STYLE: n.style = ScalarStyle::Literal; break;
            case YAML_FOLDED_SCALAR_STYLE: n.style = ScalarStyle::Folded; break;
            default: n.style = ScalarStyle::Plain; break;
          }
          n.tag = keep(e.data.scalar.tag);
          n.anchor = keep(e.data.scalar.anchor);
          n.text = doc_.texts_.copy(reinterpret_cast<const char*>(e.data.scalar.value), e.data.scalar.length);
          n.plain = n.tag.empty();
          ++doc_.event_count_;
          ++visits_;
          const NodeId id = add(std::move(n));
          register_anchor(id, 1);
          attach(id);
          break;
        }
        case YAML_SEQUENCE_START_EVENT:
        case YAML_MAPPING_START_EVENT: {
          const bool seq = e.type == YAML_SEQUENCE_START_EVENT;
          if (open_.size() >= kParseDepthLimit) {
            fail(Error::recursion_limit(at));
            return;
          }
          Node n;
          n.kind = seq ? NodeKind::Sequence : NodeKind::Mapping;
          n.mark = at;
          if (seq) {
            n.tag = keep(e.data.sequence_start.tag);
            n.anchor = keep(e.data.sequence_start.anchor);
            n.flow = e.data.sequence_start.style == YAML_FLOW_SEQUENCE_STYLE;
          } else {
            n.tag = keep(e.data.mapping_start.tag);
            n.anchor = keep(e.data.mapping_start.anchor);
            n.flow = e.data.mapping_start.style == YAML_FLOW_MAPPING_STYLE;
          }
          ++doc_.event_count_;
          open_.push_back(Open{add(std::move(n)), kids_.size(), visits_});
          ++visits_;
          break;
        }
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT: {
          ++doc_.event_count_;
          ++visits_;
          const std::uint64_t expanded = visits_ - open_.back().visits_before;
          const NodeId id = close(false);
          register_anchor(id, expanded);
          attach(id);
          break;
        }
      }
    }
  }

 private:
  // The children of the open collections sit on one stack, each
  // collection's from `first_kid` up, so opening one allocates nothing.
  struct Open {
    NodeId id;
    std::size_t first_kid;
    std::uint64_t visits_before;  // `visits_` when the collection opened
  };
  // An anchored node and the nodes a reading visits in it, aliases followed.
  struct Anchored {
    NodeId id;
    std::uint64_t expanded;
  };

  std::string_view keep(const yaml_char_t* s) {
    if (s == nullptr) return {};  // most nodes have no tag and no anchor
    const std::string_view v = c_view(s);
    return doc_.texts_.copy(v.data(), v.size());
  }

  NodeId add(Node n) {
    doc_.nodes_.push_back(std::move(n));
    return static_cast<NodeId>(doc_.nodes_.size() - 1);
  }

  // The node is complete: its anchor may now be named by aliases.
  void register_anchor(NodeId id, std::uint64_t expanded) {
    const Node& n = doc_.nodes_[id];
    if (!n.anchor.empty()) anchors_[n.anchor] = Anchored{id, expanded};  // the view outlives the map
  }

  void attach(NodeId id) {
    if (open_.empty()) {
      if (doc_.root_ == kNoNode) doc_.root_ = id;
      return;
    }
    kids_.push_back(id);
  }

  NodeId close(bool truncated) {
    const Open o = open_.back();
    open_.pop_back();
    Node& n = doc_.nodes_[o.id];
    n.truncated = truncated;
    n.first_child = static_cast<std::uint32_t>(doc_.children_.size());
    n.child_count = static_cast<std::uint32_t>(kids_.size() - o.first_kid);
    std::uint64_t weight = 2;
    bool plain = !truncated && n.tag.empty();
    std::uint16_t height = 0;
    for (std::size_t i = o.first_kid; i < kids_.size(); ++i) {
      const NodeId k = kids_[i];
      const Node& kid = doc_.nodes_[k];
      doc_.children_.push_back(k);
      weight += kid.kind == NodeKind::Alias ? 1 : kid.weight;
      plain = plain && kid.plain;
      height = std::max(height, kid.height);
    }
    if (plain && n.kind == NodeKind::Mapping) plain = keyed_plainly(o.first_kid);
    kids_.resize(o.first_kid);
    n.weight = weight;
    n.plain = plain;
    n.height = height == UINT16_MAX ? height : static_cast<std::uint16_t>(height + 1);
    return o.id;
  }

  // The mapping whose children sit on the stack from `first_kid`: whole
  // entries, keyed by distinct texts that resolve to strings.
  bool keyed_plainly(std::size_t first_kid) {
    if ((kids_.size() - first_kid) % 2 != 0) return false;
    keys_.clear();
    for (std::size_t i = first_kid; i < kids_.size(); i += 2) {
      const Node& key = doc_.nodes_[kids_[i]];
      if (!is_string_key(key)) return false;
      keys_.push_back(key.text);
    }
    // A front matter's mappings are small: comparing each pair, mostly by
    // length alone, is cheaper than sorting.
    if (keys_.size() <= 24) {
      for (std::size_t i = 1; i < keys_.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
          if (keys_[i] == keys_[j]) return false;
        }
      }
      return true;
    }
    std::ranges::sort(keys_);
    return std::ranges::adjacent_find(keys_) == keys_.end();
  }

  // Records the error; the collections still open keep what they hold and
  // are marked cut short.
  void fail(Error e) {
    doc_.error_ = std::move(e);
    while (!open_.empty()) attach(close(true));
  }

  // Kept per thread from document to document: they grow once.
  struct Stacks {
    std::vector<Open> open;
    std::vector<NodeId> kids;
    std::vector<std::string_view> keys;
  };
  static Stacks& stacks() {
    thread_local Stacks s;
    return s;
  }

  Document& doc_;
  std::vector<Open>& open_ = stacks().open;
  std::vector<NodeId>& kids_ = stacks().kids;
  std::vector<std::string_view>& keys_ = stacks().keys;
  std::unordered_map<std::string_view, Anchored> anchors_;
  // Nodes a full reading visits so far, aliases followed; of those, the ones aliases replay.
  std::uint64_t visits_ = 0;
  std::uint64_t replayed_ = 0;
};

Document Document::parse(std::string_view text) {
  Document doc;
  doc.reparse(text);
  return doc;
}

void Document::reparse(std::string_view text) {
  nodes_.clear();
  children_.clear();
  // Scalar values seldom outgrow their source, so one block mostly holds them all.
  texts_.reset(text.size() + 64);
  root_ = kNoNode;
  void_root_ = false;
  more_documents_ = false;
  error_.reset();
  event_count_ = 0;
  nodes_.reserve(text.size() / 8 + 4);
  children_.reserve(text.size() / 8 + 4);
  DocumentBuilder(*this).build(text);
}

}  // namespace zr::yaml
