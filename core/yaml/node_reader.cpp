/*
 * Reads the parsed node tree as values. A Reader holds one node, a pointer to its parent for the
 * path, and the nesting budget left, and each read follows aliases through the shared ReadContext,
 * which caps the aliases and replayed nodes of one reading. read_node and read_collection build
 * whole values recursively, each collection taking one level; KeyIndex rejects repeated keys at
 * once in Raw mode, and check_keys finds them afterwards for Extra values. The typed readers
 * resolve first, test the node's kind, style and text, and place failures at the value.
 * RecordFields and ExtraCollector serve strict records: each key is identified and its field taken
 * once, then the required fields are checked and the undeclared pairs assembled.
 */
#include "yaml/node_reader.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace zr::yaml {

namespace {
constexpr std::string_view kTagNull = "tag:yaml.org,2002:null";
constexpr std::uint64_t kRepetitionFactor = 100;
}  // namespace

// ---------------------------------------------------------------------------
// Document rules

Error past_end_error(const Document& doc) {
  // The parse error comes first, so a syntax error that cut the tree short is reported as itself
  // rather than as a plain end of stream.
  if (doc.error()) return *doc.error();
  return Error::end_of_stream();
}

std::optional<Error> document_error(const Document& doc) {
  if (doc.error()) return *doc.error();
  // Tested only after the parse error, so a document that fails to parse never reports a second
  // document instead.
  if (doc.more_documents()) return Error::more_than_one_document();
  return std::nullopt;
}

Result<NodeId> ReadContext::follow(NodeId alias) {
  const Document& d = *doc_;
  // At least 100 even for a document without events; with 40 events, 4000 aliases may be followed
  // and 4000 units of weight replayed.
  const std::uint64_t bound = kRepetitionFactor * std::max<std::uint64_t>(d.event_count(), 1);
  // Counted before the test, so with a bound of 4000 the 4001st alias fails.
  ++aliases_;
  if (aliases_ > bound) return std::unexpected(Error::repetition_limit());
  const NodeId target = d.node(alias).target;
  // Bound the expansion too: the nodes that aliases replay.
  replayed_ += d.node(target).weight;
  if (replayed_ > bound) return std::unexpected(Error::repetition_limit());
  return target;
}

// ---------------------------------------------------------------------------
// Reader

Reader Reader::root(ReadContext& ctx, int depth) { return Reader(&ctx, ctx.doc().root(), nullptr, Step::Root, depth); }

void Reader::write_path(std::string& out) const {
  // Recursive: the parent's path is written first, then this step. Root, key "marriages", index 0,
  // key "spouse" gives "marriages[0].spouse".
  switch (step_) {
    case Step::Root: out += '.'; return;
    case Step::Index:
      parent_->write_path(out);
      out += '[';
      out += std::to_string(index_);
      out += ']';
      return;
    case Step::Key:
    case Step::Unknown:
      // A key directly under the true root writes no parent path, so a top-level field reads "sex"
      // and not "..sex"; only the root alone is ".".
      if (parent_->step_ != Step::Root || parent_->parent_ != nullptr) {
        parent_->write_path(out);
        out += '.';
      }
      if (step_ == Step::Key) {
        out += key_;
      } else {
        // The key was no scalar (a collection or an alias), so there is no text to print.
        out += '?';
      }
      return;
  }
}

std::string Reader::path() const {
  std::string out;
  write_path(out);
  return out;
}

Result<Reader> Reader::resolved() const {
  // Past the parsed nodes node() cannot be used; the document's error is given instead.
  if (!has_node()) return std::unexpected(past_end_error(doc()));
  Reader r = *this;
  // A target that is itself an alias is followed again, and each hop counts towards the repetition
  // limit.
  while (r.node().kind == NodeKind::Alias) {
    auto t = ctx_->follow(r.node_);
    if (!t) return std::unexpected(std::move(t).error());
    r.node_ = *t;
  }
  return r;
}

Result<Reader> Reader::entered() const {
  // Fails at this node's position; the copy carries one level less, and every child made from it
  // inherits that.
  if (depth_ <= 0) return std::unexpected(Error::recursion_limit(node().mark));
  Reader r = *this;
  r.depth_ = depth_ - 1;
  return r;
}

Reader Reader::item(std::size_t index, NodeId item) const {
  // The child keeps `this` as its parent, so this reader must outlive the child for its path to be
  // written.
  Reader r(ctx_, item, this, Step::Index, depth_);
  r.index_ = index;
  return r;
}

Reader Reader::value_of(NodeId key, NodeId value) const {
  const Node& k = doc().node(key);
  // Only a scalar key gives a named step; a key written as an alias has kind Alias here and
  // appears as "?".
  Reader r(ctx_, value, this, k.kind == NodeKind::Scalar ? Step::Key : Step::Unknown, depth_);
  if (k.kind == NodeKind::Scalar) r.key_ = k.text;
  return r;
}

Reader Reader::key(NodeId key) const {
  // The key reader keeps the mapping's own parent and step, so an error on a key is reported at
  // the mapping's path.
  Reader r = *this;
  r.node_ = key;
  return r;
}

Error Reader::place(Error e) const {
  // An error keeps the first, innermost place it got; outer readers that place it again change
  // nothing.
  if (e.placed()) return e;
  // Without a node the position stays default and only the path is given.
  const Mark at = has_node() ? node().mark : Mark{};
  return std::move(e).placed_at(at, path());
}

// ---------------------------------------------------------------------------
// Values read whole

namespace {

std::size_t hash_value(const YamlValue& v);

std::size_t mix(std::size_t h, std::size_t x) { return h ^ (x + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)); }

std::size_t hash_value(const YamlValue& v) {
  // The kind seeds the hash, so values of different kinds start apart.
  std::size_t h = static_cast<std::size_t>(v.kind()) * 1315423911u;
  switch (v.kind()) {
    case YamlValue::Kind::Null: return h;
    case YamlValue::Kind::Bool: return mix(h, v.as_bool() ? 1 : 2);
    case YamlValue::Kind::Number: {
      const Number& n = v.as_number();
      h = mix(h, static_cast<std::size_t>(n.kind()));
      switch (n.kind()) {
        case Number::Kind::PosInt: return mix(h, std::hash<std::uint64_t>{}(n.as_u64()));
        case Number::Kind::NegInt: return mix(h, std::hash<std::int64_t>{}(n.as_i64()));
        case Number::Kind::Float: {
          double f = n.as_f64();
          // Every NaN hashes alike, whatever its bits.
          if (std::isnan(f)) return mix(h, 7);
          // Keys equal as doubles must land in the same bucket, since KeyIndex compares the
          // candidates with ==.
          if (f == 0) f = 0;  // -0.0 equals 0.0
          return mix(h, std::hash<std::uint64_t>{}(std::bit_cast<std::uint64_t>(f)));
        }
      }
      return h;
    }
    case YamlValue::Kind::String: return mix(h, std::hash<std::string>{}(v.as_string()));
    case YamlValue::Kind::Sequence:
      for (const auto& i : v.as_sequence()) h = mix(h, hash_value(i));
      return h;
    case YamlValue::Kind::Mapping:
      for (const auto& e : v.as_mapping().entries()) h = mix(mix(h, hash_value(e.key)), hash_value(e.value));
      return h;
    case YamlValue::Kind::Tagged: return mix(mix(h, std::hash<std::string>{}(v.tag())), hash_value(v.untagged()));
  }
  return h;
}

// Tells whether a mapping being built already holds a key: a linear look
// for small mappings, a hash index beyond.
class KeyIndex {
 public:
  bool contains_or_add(const std::vector<MappingEntry>& entries, const YamlValue& key) {
    // Below 16 entries a linear scan; once the index exists it serves for the rest of the mapping
    // even when entries are compared with fewer.
    if (entries.size() < 16 && index_.empty()) {
      for (const auto& e : entries) {
        if (e.key == key) return true;
      }
      return false;
    }
    if (index_.empty()) {
      // Built lazily from every entry so far; with 16 entries the 17th key first builds 16 slots,
      // then looks itself up.
      for (std::size_t i = 0; i < entries.size(); ++i) index_.emplace(hash_value(entries[i].key), i);
    }
    const std::size_t h = hash_value(key);
    auto range = index_.equal_range(h);
    for (auto it = range.first; it != range.second; ++it) {
      if (entries[it->second].key == key) return true;
    }
    // Records the position the key will take: the caller must append this key right after a false
    // answer, or later positions go wrong.
    index_.emplace(h, entries.size());
    return false;
  }

 private:
  std::unordered_multimap<std::size_t, std::size_t> index_;
};

Result<YamlValue> read_node(const Reader& r, ValueMode mode, bool ignore_tag);

Result<YamlValue> read_collection(const Reader& at, ValueMode mode) {
  // Errors are placed at the collection itself, whose node is taken before entering.
  const Node& n = at.node();
  auto entered = at.entered();
  if (!entered) return std::unexpected(std::move(entered).error());
  if (n.kind == NodeKind::Sequence) {
    Sequence items;
    items.reserve(n.child_count);
    auto walked = for_each_item(*entered, [&](const Reader& item) -> Result<void> {
      auto v = read_node(item, mode, false);
      if (!v) return std::unexpected(std::move(v).error());
      items.push_back(std::move(*v));
      return {};
    });
    if (!walked) return std::unexpected(at.place(std::move(walked).error()));
    return YamlValue::sequence(std::move(items));
  }
  Mapping m;
  // child_count holds two nodes per entry, a key and a value.
  m.entries().reserve(n.child_count / 2);
  KeyIndex index;
  auto walked = for_each_entry(*entered, [&](const Reader& key, const Reader& value) -> Result<void> {
    auto k = read_node(key, mode, false);
    if (!k) return std::unexpected(std::move(k).error());
    // The key is tested before its value is read, so a duplicate is reported without reading that
    // value; Extra mode leaves repeats to check_duplicate_keys.
    if (mode == ValueMode::Raw && index.contains_or_add(m.entries(), *k)) {
      return std::unexpected(Error::message(duplicate_entry_message(*k)));
    }
    auto v = read_node(value, mode, false);
    if (!v) return std::unexpected(std::move(v).error());
    m.push_back(std::move(*k), std::move(*v));
    return {};
  });
  if (!walked) return std::unexpected(at.place(std::move(walked).error()));
  return YamlValue::mapping(std::move(m));
}

Result<YamlValue> read_node(const Reader& r, ValueMode mode, bool ignore_tag) {
  auto res = r.resolved();
  if (!res) return std::unexpected(std::move(res).error());
  const Reader& at = *res;
  const Node& n = at.node();
  // A tag beginning with '!' is local; the inner reading passes ignore_tag so the same node is not
  // wrapped twice. "!private foo" gives a tagged value holding the reading of "foo".
  if (!ignore_tag && !n.tag.empty() && n.tag[0] == '!') {
    // A local tag.
    if (mode == ValueMode::Extra) return std::unexpected(at.place(Error::message(kEnumInputMessage)));
    // The tag is "!" alone.
    if (n.tag.size() == 1) return std::unexpected(at.place(Error::message("empty YAML tag is not allowed")));
    auto inner = read_node(at, mode, true);
    if (!inner) return std::unexpected(at.place(std::move(inner).error()));
    return YamlValue::tagged(std::string(n.tag), std::move(*inner));
  }
  if (n.kind == NodeKind::Scalar) return at.place(resolve_scalar(n, ignore_tag));
  return read_collection(at, mode);
}

// Depth first in written order: each key is checked inside before it is compared, then its value,
// so the first offending mapping met is reported.
Result<void> check_keys(const YamlValue& v) {
  switch (v.kind()) {
    case YamlValue::Kind::Sequence:
      for (const auto& item : v.as_sequence()) {
        if (auto r = check_keys(item); !r) return r;
      }
      return {};
    case YamlValue::Kind::Mapping: {
      std::vector<MappingEntry> seen;
      KeyIndex index;
      for (const auto& e : v.as_mapping().entries()) {
        if (auto r = check_keys(e.key); !r) return r;
        if (index.contains_or_add(seen, e.key)) {
          return std::unexpected(Error::message(duplicate_entry_message(e.key)));
        }
        // Only keys are compared, so each is kept with a default value rather than a copy of its
        // value.
        seen.push_back(MappingEntry{e.key, YamlValue()});
        if (auto r = check_keys(e.value); !r) return r;
      }
      return {};
    }
    case YamlValue::Kind::Tagged: return check_keys(v.untagged());
    default: return {};
  }
}

}  // namespace

std::string duplicate_entry_message(const YamlValue& key) {
  switch (key.kind()) {
    case YamlValue::Kind::Null: return "duplicate entry with null key";
    case YamlValue::Kind::Bool:
      return std::string("duplicate entry with key `") + (key.as_bool() ? "true" : "false") + "`";
    case YamlValue::Kind::Number: return "duplicate entry with key " + yaml_number_text(key.as_number());
    case YamlValue::Kind::String: return "duplicate entry with key " + quoted_words(key.as_string());
    // Sequences, mappings and tagged keys have no short text and share one message.
    default: return "duplicate entry in YAML map";
  }
}

Result<YamlValue> read_value(const Reader& r, ValueMode mode) { return read_node(r, mode, false); }

Result<void> check_duplicate_keys(const YamlValue& v) { return check_keys(v); }

Result<YamlValue> read_generic(const Document& doc) {
  return read_document(doc, [](const Reader& root) { return read_value(root, ValueMode::Raw); });
}

Result<YamlValue> read_generic(std::string_view text) { return read_generic(Document::parse(text)); }

bool reads_plainly(const Document& doc, NodeId id, int depth_left) {
  // No node, such as a missing value, never reads plainly.
  if (id == kNoNode) return false;
  const Node& n = doc.node(id);
  // The height is the levels the whole reading takes, so a budget of at least that height cannot
  // run out.
  return n.plain && n.height <= depth_left;
}

// ---------------------------------------------------------------------------
// Typed value readers

Result<std::string> read_text(const Reader& r) {
  // A scalar needs no resolving: its text is taken as it stands, whatever its tag; aliases go
  // through resolved.
  if (r.has_node() && r.node().kind == NodeKind::Scalar) return std::string(r.node().text);
  auto res = r.resolved();
  if (!res) return std::unexpected(std::move(res).error());
  const Node& n = res->node();
  if (n.kind == NodeKind::Scalar) return std::string(n.text);
  return std::unexpected(res->place(invalid_type(n, "a string")));
}

Result<std::optional<Reader>> read_optional(const Reader& r) {
  auto res = r.resolved();
  if (!res) return std::unexpected(std::move(res).error());
  const Node& n = res->node();
  // Only a plain scalar can be null; a quoted "null" or '' stays a value.
  if (n.kind == NodeKind::Scalar && n.style == ScalarStyle::Plain) {
    // Any other tag, such as a local one, keeps the scalar as a value.
    if (!n.tag.empty()) {
      if (n.tag == kTagNull) {
        if (is_null_word(n.text)) return std::optional<Reader>();
        // "!!null foo": the null tag on a non-null text.
        return std::unexpected(Error::message(invalid_value_message("string " + quoted_words(n.text), "null")));
      }
    } else if (n.text.empty() || is_null_word(n.text)) {
      return std::optional<Reader>();
    }
  }
  return std::optional<Reader>(*res);
}

Result<std::optional<std::string>> read_optional_text(const Reader& r) {
  if (r.has_node()) {
    // An untagged scalar, the usual value: what read_optional and read_text give it.
    const Node& n = r.node();
    if (n.kind == NodeKind::Scalar && n.tag.empty()) {
      // The same answers read_optional and read_text give an untagged scalar, without resolving; a
      // quoted empty text is an empty string, not none.
      if (n.style == ScalarStyle::Plain && (n.text.empty() || is_null_word(n.text))) return std::nullopt;
      return std::optional<std::string>(std::in_place, n.text);
    }
  }
  // Tagged scalars, aliases and collections take the full path.
  auto o = read_optional(r);
  if (!o) return std::unexpected(std::move(o).error());
  if (!*o) return std::optional<std::string>();
  auto t = read_text(**o);
  if (!t) return std::unexpected(std::move(t).error());
  return std::optional<std::string>(std::move(*t));
}

Result<bool> read_bool(const Reader& r) {
  auto res = r.resolved();
  if (!res) return std::unexpected(std::move(res).error());
  const Node& n = res->node();
  // Only plain scalars; a quoted "true" is a string and fails.
  if (n.is_plain()) {
    if (auto b = parse_bool(n.text)) return *b;
  }
  return std::unexpected(res->place(invalid_type(n, "a boolean")));
}

Result<std::optional<bool>> read_optional_bool(const Reader& r) {
  auto o = read_optional(r);
  if (!o) return std::unexpected(std::move(o).error());
  if (!*o) return std::optional<bool>();
  auto b = read_bool(**o);
  if (!b) return std::unexpected(std::move(b).error());
  return std::optional<bool>(*b);
}

namespace {

// Rounds a double to the nearest float, ties to even; beyond the float
// range the result is infinite, as IEEE rounding gives.
float to_f32(double v) {
  // A NaN keeps its sign.
  if (std::isnan(v))
    return std::copysign(std::numeric_limits<float>::quiet_NaN(), static_cast<float>(std::signbit(v) ? -1 : 1));
  const double a = std::fabs(v);
  const double max = static_cast<double>(FLT_MAX);
  // Half an ulp above FLT_MAX: from there on the value rounds to infinity.
  const double limit = max + std::ldexp(1.0, 103);
  if (a >= limit)
    return std::signbit(v) ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  // Between FLT_MAX and the halfway point the value rounds down to FLT_MAX; both out-of-range
  // cases are settled here rather than left to the cast.
  if (a > max) return std::signbit(v) ? -FLT_MAX : FLT_MAX;
  return static_cast<float>(v);
}

}  // namespace

Result<float> read_f32(const Reader& r) {
  auto res = r.resolved();
  if (!res) return std::unexpected(std::move(res).error());
  const Node& n = res->node();
  if (n.is_plain()) {
    if (auto f = parse_float(n.text)) return to_f32(*f);
  }
  return std::unexpected(res->place(invalid_type(n, "f32")));
}

Result<double> read_f64(const Reader& r) {
  auto res = r.resolved();
  if (!res) return std::unexpected(std::move(res).error());
  const Node& n = res->node();
  if (n.is_plain()) {
    if (auto f = parse_float(n.text)) return *f;
  }
  return std::unexpected(res->place(invalid_type(n, "f64")));
}

Result<std::optional<std::int32_t>> read_optional_i32(const Reader& r) {
  auto o = read_optional(r);
  if (!o) return std::unexpected(std::move(o).error());
  if (!*o) return std::optional<std::int32_t>();
  const Reader& at = **o;
  const Node& n = at.node();
  if (n.is_plain()) {
    if (auto i = parse_signed_integer(n.text)) {
      // 3000000000 fits the parsed type but not 32 bits and gives "invalid value: integer
      // `3000000000`, expected i32".
      if (*i < INT32_MIN || *i > INT32_MAX) {
        return std::unexpected(
            at.place(Error::message(invalid_value_message("integer `" + std::to_string(*i) + "`", "i32"))));
      }
      return std::optional<std::int32_t>(static_cast<std::int32_t>(*i));
    }
  }
  return std::unexpected(at.place(invalid_type(n, "i32")));
}

Result<std::optional<YamlValue>> read_optional_raw(const Reader& r) {
  auto o = read_optional(r);
  if (!o) return std::unexpected(std::move(o).error());
  if (!*o) return std::optional<YamlValue>();
  auto v = read_value(**o, ValueMode::Raw);
  if (!v) return std::unexpected(std::move(v).error());
  return std::optional<YamlValue>(std::move(*v));
}

Result<std::vector<std::string>> read_text_list(const Reader& r) {
  return read_list<std::string>(r, [](const Reader& item) { return read_text(item); });
}

// ---------------------------------------------------------------------------
// Strict records

Result<std::string_view> read_key_text(const Reader& key) {
  // As in read_text: a scalar key is taken at once, without resolving.
  if (key.has_node() && key.node().kind == NodeKind::Scalar) return std::string_view(key.node().text);
  auto res = key.resolved();
  if (!res) return std::unexpected(std::move(res).error());
  const Node& n = res->node();
  if (n.kind == NodeKind::Scalar) return std::string_view(n.text);
  return std::unexpected(res->place(invalid_type(n, "field identifier")));
}

RecordFields::RecordFields(std::span<const std::string_view> names, std::span<const FieldKey> keys)
    : names_(names), keys_(keys) {
  // More keys than next_ can chain: the record falls back to the linear search, by_length_ staying
  // false.
  if (keys.size() > next_.size()) return;
  for (const auto& k : keys) {
    // An empty key, or one of 32 bytes or more, has no slot in first_, so the whole record is
    // searched linearly.
    if (k.key.empty() || k.key.size() >= kLongest) return;
  }
  first_.fill(kEnd);
  // From the last key back, so each chain holds its keys in declared order.
  for (std::size_t i = keys.size(); i-- > 0;) {
    const std::size_t n = keys[i].key.size();
    next_[i] = first_[n];
    // Fits a byte: there are at most 128 keys, and kEnd stays apart from any index below it.
    first_[n] = static_cast<std::uint8_t>(i);
  }
  by_length_ = true;
}

int RecordFields::identify(std::string_view key) const {
  if (by_length_) {
    // In this mode every key is 1 to 31 bytes long, so a key outside that range matches none.
    if (key.empty() || key.size() >= kLongest) return -1;
    for (std::uint8_t i = first_[key.size()]; i != kEnd; i = next_[i]) {
      // Comparing key.size() bytes is enough: every key on this chain has exactly that length.
      if (std::memcmp(keys_[i].key.data(), key.data(), key.size()) == 0) return keys_[i].field;
    }
    return -1;
  }
  for (const auto& k : keys_) {
    if (k.key == key) return k.field;
  }
  return -1;
}

Result<void> RecordFields::take(int field) {
  // A field number must be below 64, the bits of seen_.
  const std::uint64_t bit = std::uint64_t{1} << field;
  if (seen_ & bit) return std::unexpected(Error::message(duplicate_field_message(name(field))));
  seen_ |= bit;
  return {};
}

Result<void> RecordFields::require(std::span<const int> required) const {
  // Tested in the given order, so the first required field that was not seen is the one reported.
  for (int f : required) {
    if (!seen(f)) return std::unexpected(Error::message(missing_field_message(name(f))));
  }
  return {};
}

Result<void> ExtraCollector::add(std::string key, const Reader& value) {
  // Extra mode rejects a local tag anywhere in the value as it is read; repeated keys wait for
  // build.
  auto v = read_value(value, ValueMode::Extra);
  if (!v) return std::unexpected(std::move(v).error());
  pairs_.emplace_back(std::move(key), std::move(*v));
  return {};
}

Result<ExtraKeys> ExtraCollector::build() && {
  ExtraKeys out;
  for (auto& [key, value] : pairs_) {
    // A pair whose value holds a mapping with a repeated key stops the build with that error.
    if (auto r = check_duplicate_keys(value); !r) return std::unexpected(std::move(r).error());
    out.insert_or_assign(std::move(key), std::move(value));
  }
  return out;
}

}  // namespace zr::yaml
