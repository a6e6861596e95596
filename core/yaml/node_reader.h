#pragma once
// Readers over the node tree: the value reader that every strict front-matter
// reader stands on, the generic YamlValue reading, and the helpers shared by
// the typed readers of the person, source, research and place notes and the
// vault loader.
//
// Usage, one reading of one front matter:
//
//   yaml::Document doc = yaml::Document::parse(text);       // once per note
//   auto value = yaml::read_generic(doc);                     // generic reading
//   auto fm = yaml::read_document(doc, [](const yaml::Reader& root) {
//     return read_person_frontmatter(root);                   // typed reading
//   });
//
// Each read_document call is one reading: a fresh alias tally and the
// nesting budget of 128 levels; afterwards the document rules apply (a
// syntax error anywhere, an unknown anchor or a second document rejects the
// reading, even when the record itself was read).
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "yaml/document.h"
#include "yaml/error.h"
#include "yaml/resolve.h"
#include "yaml/value.h"

namespace zr::yaml {

inline constexpr int kNestingBudget = 128;

// ---------------------------------------------------------------------------
// One reading of one document: the alias tally.

class ReadContext {
 public:
  explicit ReadContext(const Document& doc) : doc_(&doc) {}
  const Document& doc() const { return *doc_; }

  // Follows one alias to the node its anchor names. "repetition limit
  // exceeded" when the aliases followed pass 100 times the document's events,
  // or the nodes they replay pass the same bound.
  Result<NodeId> follow(NodeId alias);

 private:
  const Document* doc_;
  std::uint64_t aliases_ = 0;
  std::uint64_t replayed_ = 0;
};

// The error that reading at a place beyond the parsed nodes gives: the
// document's error, else "EOF while parsing a value".
Error past_end_error(const Document& doc);
// The document rules checked after a reading succeeded: the parse error, or a
// second document; none when the document is clean.
std::optional<Error> document_error(const Document& doc);

// ---------------------------------------------------------------------------
// A value reader: one node, the path that leads to it, the nesting budget
// left. Child readers refer to their parent for the path: keep the parent
// alive (on the stack) while a child is used.

class Reader {
 public:
  // The root of the document: path ".", the given budget.
  static Reader root(ReadContext& ctx, int depth = kNestingBudget);

  ReadContext& context() const { return *ctx_; }
  const Document& doc() const { return ctx_->doc(); }
  NodeId id() const { return node_; }
  // False past the parsed nodes (after a syntax error): every read fails
  // with the document's error.
  bool has_node() const { return node_ != kNoNode; }
  const Node& node() const { return doc().node(node_); }
  int depth_left() const { return depth_; }

  // "." at the top level; "sex", "marriages[0].spouse", "photo_tags[2].x".
  std::string path() const;
  bool at_top() const { return parent_ == nullptr; }

  // Follows aliases until a node that is no alias; the path stays.
  Result<Reader> resolved() const;
  // Takes one nesting level for the sequence or mapping at this node:
  // "recursion limit exceeded" at its position when none is left.
  Result<Reader> entered() const;

  // Children (of a resolved, entered collection).
  Reader item(std::size_t index, NodeId item) const;  // "parent[index]"
  Reader value_of(NodeId key, NodeId value) const;    // "parent.key" / "parent.?"
  Reader key(NodeId key) const;                       // the mapping's own path

  // Gives an unplaced error this node's position and path.
  Error place(Error e) const;
  template <class T>
  Result<T> place(Result<T> r) const {
    if (!r) return std::unexpected(place(std::move(r).error()));
    return r;
  }

 private:
  enum class Step : std::uint8_t { Root, Index, Key, Unknown };
  Reader(ReadContext* ctx, NodeId node, const Reader* parent, Step step, int depth)
      : ctx_(ctx), node_(node), parent_(parent), step_(step), depth_(depth) {}
  void write_path(std::string& out) const;

  ReadContext* ctx_ = nullptr;
  NodeId node_ = kNoNode;
  const Reader* parent_ = nullptr;
  Step step_ = Step::Root;
  std::string_view key_;
  std::size_t index_ = 0;
  int depth_ = kNestingBudget;
};

// Items of a sequence reader (resolved and entered): f(const Reader& item)
// returning Result<void>. A sequence cut short by a syntax error ends with
// the document's error.
template <class F>
Result<void> for_each_item(const Reader& seq, F&& f) {
  const Node& n = seq.node();
  for (std::uint32_t i = 0; i < n.child_count; ++i) {
    Reader item = seq.item(i, seq.doc().child(n, i));
    if (auto r = f(item); !r) return r;
  }
  if (n.truncated) return std::unexpected(past_end_error(seq.doc()));
  return {};
}

// Entries of a mapping reader (resolved and entered): f(const Reader& key,
// const Reader& value) returning Result<void>. The value reader's path is the
// mapping's path and the key's text.
template <class F>
Result<void> for_each_entry(const Reader& map, F&& f) {
  const Node& n = map.node();
  for (std::uint32_t i = 0; i < n.child_count; i += 2) {
    NodeId k = map.doc().child(n, i);
    NodeId v = i + 1 < n.child_count ? map.doc().child(n, i + 1) : kNoNode;
    Reader key = map.key(k);
    Reader value = map.value_of(k, v);
    if (auto r = f(key, value); !r) return r;
  }
  if (n.truncated) return std::unexpected(past_end_error(map.doc()));
  return {};
}

// ---------------------------------------------------------------------------
// Readings of one whole document.

// Runs `read(root)` (returning Result<T>) as one reading: fresh alias tally,
// budget 128; then the document rules (document_error).
template <class F>
auto read_document(const Document& doc, F&& read) -> decltype(read(std::declval<const Reader&>())) {
  ReadContext ctx(doc);
  Reader root = Reader::root(ctx);
  auto result = read(root);
  if (!result) return result;
  if (auto e = document_error(doc)) return std::unexpected(std::move(*e));
  return result;
}

// The generic reading: the whole document as one YamlValue (tagged values
// kept, a mapping holding one key twice rejected). An empty text gives null.
Result<YamlValue> read_generic(const Document& doc);
Result<YamlValue> read_generic(std::string_view text);

// ---------------------------------------------------------------------------
// Values read whole.

enum class ValueMode : std::uint8_t {
  // A raw value: a local tag gives a tagged value; a mapping that holds one
  // key twice is rejected at once ("duplicate entry with key ...").
  Raw,
  // The value of an undeclared key (or of an untagged-enum form): a local tag
  // anywhere is rejected with kEnumInputMessage; repeated keys are checked
  // later, by check_duplicate_keys (ExtraCollector does it).
  Extra,
};

// Reads the value at `r` whole: aliases followed, scalars resolved, every
// sequence and mapping taking a nesting level while it is read.
Result<YamlValue> read_value(const Reader& r, ValueMode mode);
// The first mapping inside `v` that holds one key twice, as an unplaced error.
Result<void> check_duplicate_keys(const YamlValue& v);
// "duplicate entry with key ..." for the given key.
std::string duplicate_entry_message(const YamlValue& key);

// True when reading the value at `id` whole (ValueMode::Raw) with `depth_left`
// levels surely succeeds and gives plain values only: no alias, no tag, no
// collection cut short, and every mapping keyed by distinct texts that
// resolve to strings. A reader may then walk these nodes directly: nothing
// it meets needs the reading's checks, and nothing counts against the alias
// tally.
bool reads_plainly(const Document& doc, NodeId id, int depth_left);
// The same for the value at a reader, with the budget it has left.
inline bool reads_plainly(const Reader& r) { return r.has_node() && reads_plainly(r.doc(), r.id(), r.depth_left()); }

// ---------------------------------------------------------------------------
// Typed value readers (the common kinds of value). Each follows aliases
// and places its errors at the value (path and position).

// Text: any scalar, by its text as written, whatever its style or tag;
// a sequence or mapping: "invalid type: ..., expected a string".
Result<std::string> read_text(const Reader& r);

// The optional wrapper: none for a plain null form ("", "~", "null", "Null",
// "NULL"), also under the core null tag; a plain scalar under the core null
// tag with any other text is "invalid value: ..., expected null" (unplaced:
// the record places it). Otherwise the resolved reader of the value.
Result<std::optional<Reader>> read_optional(const Reader& r);

Result<std::optional<std::string>> read_optional_text(const Reader& r);
// Yes/no: only the plain words true/True/TRUE and false/False/FALSE;
// anything else "invalid type: ..., expected a boolean".
Result<bool> read_bool(const Reader& r);
Result<std::optional<bool>> read_optional_bool(const Reader& r);
// A plain scalar holding a float (parse_float), rounded to 32 bits (beyond
// the range: infinite); otherwise "invalid type: ..., expected f32".
Result<float> read_f32(const Reader& r);
// A plain scalar holding a float (parse_float); otherwise "invalid type: ...,
// expected f64".
Result<double> read_f64(const Reader& r);
// Optional signed 32-bit integer (an optional year): none for
// a null form; a plain integer; out of range: "invalid value: integer `..`,
// expected i32"; anything else "invalid type: ..., expected i32".
Result<std::optional<std::int32_t>> read_optional_i32(const Reader& r);
// The whole value as a YamlValue (ValueMode::Raw) after the optional wrapper.
Result<std::optional<YamlValue>> read_optional_raw(const Reader& r);

// A list (every list kind of the records): an empty plain scalar gives the empty
// list; a sequence takes one level and gives its items in order, each read by
// `item(const Reader&) -> Result<T>`; anything else "invalid type: ...,
// expected a sequence".
template <class T, class F>
Result<std::vector<T>> read_list(const Reader& r, F&& item);
// A list of texts (read_text for each item).
Result<std::vector<std::string>> read_text_list(const Reader& r);

// ---------------------------------------------------------------------------
// Strict records (entering a value and walking its mapping).

// The key of one entry as a field identifier: aliases followed; a scalar
// gives its text, whatever its style or tag; a sequence or mapping is
// "invalid type: sequence, expected field identifier" at the key.
Result<std::string_view> read_key_text(const Reader& key);

// The declared keys of a record: field names in declaration order (the
// names used in messages) and every accepted key text with its field
// (alternative keys included).
struct FieldKey {
  std::string_view key;
  int field;
};

class RecordFields {
 public:
  // `names[i]` is field i's name; `keys` lists every accepted key text.
  RecordFields(std::span<const std::string_view> names, std::span<const FieldKey> keys);
  // Field number of a key text (exact bytes), or -1 for an undeclared key.
  int identify(std::string_view key) const;
  // Marks a field seen before its value is read: "duplicate field `name`"
  // (unplaced) when it was seen already.
  Result<void> take(int field);
  bool seen(int field) const { return (seen_ >> field) & 1u; }
  // "missing field `name`" (unplaced) for the first field of `required`
  // (tested in the given order) that was not seen.
  Result<void> require(std::span<const int> required) const;
  std::string_view name(int field) const { return names_[static_cast<std::size_t>(field)]; }

 private:
  std::span<const std::string_view> names_;
  std::span<const FieldKey> keys_;
  std::uint64_t seen_ = 0;  // at most 64 fields
  // The keys by length, so that a key text is compared with the few keys of
  // its length only: first_[n] is the first key of length n, next_[i] the
  // key after key i with the same length (kEnd: none). Records whose keys do
  // not fit are searched key by key.
  static constexpr std::uint8_t kEnd = 0xFF;
  static constexpr std::size_t kLongest = 32;
  bool by_length_ = false;
  std::array<std::uint8_t, kLongest> first_;
  std::array<std::uint8_t, 128> next_;
};

// What the key of one entry names: a field of the record, or, for a key the
// record does not declare, the key's text (a view into the document).
struct KeyField {
  int field = -1;  // -1: an undeclared key
  std::string_view text;
  bool declared() const { return field >= 0; }
};

// What a key names, told by name: for a declared key its field's name (the
// field's own key, whichever of its keys was written); else the key's text.
struct KeyName {
  bool declared = false;
  std::string_view name;
};

// The key's text (read_key_text) matched against the record's keys.
inline Result<KeyField> identify_key(const Reader& key, const RecordFields& fields) {
  auto text = read_key_text(key);
  if (!text) return std::unexpected(std::move(text).error());
  return KeyField{fields.identify(*text), *text};
}

// The undeclared keys of one mapping, kept in written order.
class ExtraCollector {
 public:
  // Reads the value whole (ValueMode::Extra) and keeps the pair.
  Result<void> add(std::string key, const Reader& value);
  // When the mapping ends: checks repeated keys inside the kept values
  // (unplaced error) and enters the pairs in written order, a later pair
  // replacing an earlier one with the same key.
  Result<ExtraKeys> build() &&;

 private:
  std::vector<std::pair<std::string, YamlValue>> pairs_;
};

// Reads a record at `r`: aliases followed; a mapping takes one level and
// each entry goes to `on_entry(const Reader& key, const Reader& value) ->
// Result<void>`; an empty plain scalar (or an empty document) is read as a
// mapping without entries, taking no level; anything else is "invalid type:
// ..., expected {expecting}" (such as "struct PersonFrontmatter"). Then
// `on_end() -> Result<void>` settles the fields. Every unplaced error
// (duplicate, missing field, repeated key in extra, ...) gets the record's
// position and path.
template <class OnEntry, class OnEnd>
Result<void> read_record(const Reader& r, std::string_view expecting, OnEntry&& on_entry, OnEnd&& on_end);

// The part of read_record after the record's mapping was entered: walks its
// entries and settles the fields, placing unplaced errors at the mapping.
template <class OnEntry, class OnEnd>
Result<void> visit_record(const Reader& map, OnEntry&& on_entry, OnEnd&& on_end);

// ===========================================================================
// Template definitions.

template <class T, class F>
Result<std::vector<T>> read_list(const Reader& r, F&& item) {
  auto res = r.resolved();
  if (!res) return std::unexpected(std::move(res).error());
  const Reader& at = *res;
  const Node& n = at.node();
  std::vector<T> out;
  if (n.is_empty_plain()) return out;
  if (n.kind != NodeKind::Sequence) return std::unexpected(at.place(invalid_type(n, "a sequence")));
  auto entered = at.entered();
  if (!entered) return std::unexpected(std::move(entered).error());
  out.reserve(n.child_count);
  auto walked = for_each_item(*entered, [&](const Reader& it) -> Result<void> {
    auto v = item(it);
    if (!v) return std::unexpected(std::move(v).error());
    out.push_back(std::move(*v));
    return {};
  });
  if (!walked) return std::unexpected(at.place(std::move(walked).error()));
  return out;
}

template <class OnEntry, class OnEnd>
Result<void> read_record(const Reader& r, std::string_view expecting, OnEntry&& on_entry, OnEnd&& on_end) {
  auto res = r.resolved();
  if (!res) return std::unexpected(std::move(res).error());
  const Reader& at = *res;
  const Node& n = at.node();
  if (n.kind == NodeKind::Mapping) {
    auto entered = at.entered();
    if (!entered) return std::unexpected(std::move(entered).error());
    return visit_record(*entered, on_entry, on_end);
  }
  if (!n.is_empty_plain()) return std::unexpected(at.place(invalid_type(n, expecting)));
  auto ended = on_end();
  if (!ended) return std::unexpected(at.place(std::move(ended).error()));
  return {};
}

template <class OnEntry, class OnEnd>
Result<void> visit_record(const Reader& map, OnEntry&& on_entry, OnEnd&& on_end) {
  auto walked = for_each_entry(map, on_entry);
  if (!walked) return std::unexpected(map.place(std::move(walked).error()));
  auto ended = on_end();
  if (!ended) return std::unexpected(map.place(std::move(ended).error()));
  return {};
}

}  // namespace zr::yaml
