// The lenient entry readers: events, facts, citations and relations. They
// pick out what they can use from a YAML value and skip the rest; only the
// YAML reader's own errors pass through.
#include <algorithm>
#include <span>

#include "person/frontmatter.h"
#include "text/text.h"

namespace zr::person {

using yaml::Mapping;
using yaml::Sequence;

// Only scalars convert: a string as it is, a bool as "true" or "false", and a number through
// `yaml_number_text`; mappings, sequences and other kinds give none.
std::optional<std::string> scalar_to_text(const YamlValue& v) {
  switch (v.kind()) {
    case YamlValue::Kind::String: return v.as_string();
    case YamlValue::Kind::Bool: return std::string(v.as_bool() ? "true" : "false");
    case YamlValue::Kind::Number: return yaml::yaml_number_text(v.as_number());
    default: return std::nullopt;
  }
}

// A missing key, a non-scalar value and a text that is blank after trimming all give none, so a
// caller cannot tell these cases apart.
std::optional<std::string> get_trimmed_scalar(const Mapping& m, std::string_view key) {
  const YamlValue* v = m.find(key);
  if (v == nullptr) return std::nullopt;
  auto t = scalar_to_text(*v);
  if (!t) return std::nullopt;
  return text::trimmed_non_blank(*t);
}

namespace {

// The keys an entry reads: those read as a trimmed text, each with its field,
// and those read otherwise. Every other key goes to the entry's `extra`.
template <class Entry>
struct EntryKeys {
  // One row ties a key to the entry member it fills, so the same table drives both the value-based
  // readers and the node-based readers below.
  struct Text {
    std::string_view key;
    std::optional<std::string> Entry::*field;
  };
  std::span<const Text> texts;
  std::span<const std::string_view> others;

  // Returns the row whose key matches exactly (case-sensitive), or null.
  const Text* text(std::string_view key) const {
    for (const Text& t : texts) {
      if (t.key == key) return &t;
    }
    return nullptr;
  }
  // A key counts as read when it has a text row or is listed in `others`; only keys that are not
  // read go to `extra`.
  bool reads(std::string_view key) const {
    return text(key) != nullptr || std::ranges::find(others, key) != others.end();
  }
  // The trimmed texts of the mapping's keys.
  void read_texts(const Mapping& m, Entry& out) const {
    // Every row's field is assigned, so a key absent from the mapping resets its field to none.
    for (const Text& t : texts) out.*t.field = get_trimmed_scalar(m, t.key);
  }
};

constexpr EntryKeys<EventFm>::Text kEventTexts[] = {
    {"kind", &EventFm::kind},       {"type", &EventFm::type},   {"date", &EventFm::date},
    {"place", &EventFm::place},     {"value", &EventFm::value}, {"note", &EventFm::note},
    {"cause", &EventFm::cause},     {"age", &EventFm::age},     {"agency", &EventFm::agency},
    {"address", &EventFm::address},
};
// `with` and `sources` are read by `read_event_fm` itself, not as trimmed texts; listing them here
// keeps them out of `extra`.
constexpr std::string_view kEventOthers[] = {"with", "sources"};
constexpr EntryKeys<EventFm> kEventKeys{kEventTexts, kEventOthers};

// `source`, else `id`, names the source.
constexpr EntryKeys<CitationFm>::Text kCitationTexts[] = {
    {"page", &CitationFm::page}, {"certainty", &CitationFm::certainty}, {"note", &CitationFm::note},
    {"date", &CitationFm::date}, {"text", &CitationFm::text},           {"event", &CitationFm::event},
    {"role", &CitationFm::role},
};
// Listed only so they stay out of `extra`; `read_citation_fm` reads them itself.
constexpr std::string_view kCitationOthers[] = {"source", "id"};
constexpr EntryKeys<CitationFm> kCitationKeys{kCitationTexts, kCitationOthers};

// `type` is read by no field, yet kept out of `extra`.
constexpr EntryKeys<RelationFm>::Text kRelationTexts[] = {
    {"kind", &RelationFm::kind}, {"person", &RelationFm::person}, {"note", &RelationFm::note}};
// No `others` list here: `read_relation_fm` erases `type` from the extra map after filtering.
constexpr EntryKeys<RelationFm> kRelationKeys{kRelationTexts, {}};

template <class Entry>
ExtraPairs filter_extra_keys(const Mapping& m, const EntryKeys<Entry>& keys) {
  ExtraPairs out;
  for (const auto& e : m.entries()) {
    // Tags on a key are looked through, and keys that are not strings are skipped outright rather
    // than kept as extra.
    const YamlValue& key = e.key.look_through_tags();
    if (!key.is_string()) continue;
    const std::string& k = key.as_string();
    if (keys.reads(k)) continue;
    // Pairs stay in mapping order with duplicates included; `extra_of` settles the duplicates
    // afterwards.
    out.emplace_back(k, e.value);
  }
  return out;
}

// A later pair replaces an earlier one with the same key text.
ExtraKeys extra_of(ExtraPairs pairs) {
  ExtraKeys out;
  for (auto& [key, value] : pairs) out.insert_or_assign(std::move(key), std::move(value));
  return out;
}

}  // namespace

ExtraPairs filter_event_extra_keys(const Mapping& m) { return filter_extra_keys(m, kEventKeys); }

ExtraPairs filter_citation_extra_keys(const Mapping& m) { return filter_extra_keys(m, kCitationKeys); }

ExtraPairs filter_relation_extra_keys(const Mapping& m) { return filter_extra_keys(m, kRelationKeys); }

// Items that are neither a mapping nor a non-blank scalar are dropped without error.
std::vector<CitationFm> collect_citation_list(const Sequence& items) {
  std::vector<CitationFm> out;
  for (const YamlValue& item : items) {
    if (auto c = read_citation_fm(item)) out.push_back(std::move(*c));
  }
  return out;
}

std::optional<EventFm> read_event_fm(const YamlValue& item) {
  // Tags on the item are looked through; an item that is not a mapping gives no event.
  const YamlValue& v = item.look_through_tags();
  if (!v.is_mapping()) return std::nullopt;
  const Mapping& m = v.as_mapping();
  EventFm out;
  // A `sources` value that is not a sequence is ignored rather than rejected.
  if (const YamlValue* s = m.find("sources")) {
    const YamlValue& list = s->look_through_tags();
    if (list.is_sequence()) out.sources = collect_citation_list(list.as_sequence());
  }
  if (const YamlValue* w = m.find("with")) {
    // A sequence gives one person per scalar item, and a lone scalar gives one person; other items
    // are skipped, and the texts are kept untrimmed.
    if (w->is_sequence()) {
      for (const YamlValue& person : w->as_sequence()) {
        if (auto t = scalar_to_text(person)) out.with.push_back(std::move(*t));
      }
    } else if (auto t = scalar_to_text(*w)) {
      out.with.push_back(std::move(*t));
    }
  }
  // Runs after `sources` and `with`, which no text row touches.
  kEventKeys.read_texts(m, out);
  out.extra = extra_of(filter_event_extra_keys(m));
  return out;
}

std::optional<CitationFm> read_citation_fm(const YamlValue& item) {
  CitationFm out;
  // A mapping gives an entry even with neither `source` nor `id`; the later conversion drops such
  // an entry.
  if (item.is_mapping()) {
    const Mapping& m = item.as_mapping();
    out.source = get_trimmed_scalar(m, "source");
    // `id` is consulted only when `source` is missing or blank.
    if (!out.source) out.source = get_trimmed_scalar(m, "id");
    kCitationKeys.read_texts(m, out);
    out.extra = extra_of(filter_citation_extra_keys(m));
    return out;
  }
  // A scalar item is the source on its own: "S1" gives an entry holding only that source, and a
  // blank scalar gives none.
  auto t = scalar_to_text(item);
  if (!t) return std::nullopt;
  out.source = text::trimmed_non_blank(*t);
  if (!out.source) return std::nullopt;
  return out;
}

std::optional<RelationFm> read_relation_fm(const YamlValue& item) {
  const YamlValue& v = item.look_through_tags();
  if (!v.is_mapping()) return std::nullopt;
  const Mapping& m = v.as_mapping();
  RelationFm out;
  // The extra map is built and `type` erased before `read_texts` fills the three fields.
  out.extra = extra_of(filter_relation_extra_keys(m));
  out.extra.erase("type");
  kRelationKeys.read_texts(m, out);
  return out;
}

// A value that is not a sequence yields an empty list, not an error.
std::vector<EventFm> event_list_from_value(const YamlValue& value) {
  std::vector<EventFm> out;
  const YamlValue& v = value.look_through_tags();
  if (!v.is_sequence()) return out;
  for (const YamlValue& item : v.as_sequence()) {
    if (auto e = read_event_fm(item)) out.push_back(std::move(*e));
  }
  return out;
}

std::vector<CitationFm> citation_list_from_value(const YamlValue& value) {
  const YamlValue& v = value.look_through_tags();
  if (!v.is_sequence()) return {};
  return collect_citation_list(v.as_sequence());
}

std::vector<RelationFm> relation_list_from_value(const YamlValue& value) {
  std::vector<RelationFm> out;
  const YamlValue& v = value.look_through_tags();
  if (!v.is_sequence()) return out;
  for (const YamlValue& item : v.as_sequence()) {
    if (auto r = read_relation_fm(item)) out.push_back(std::move(*r));
  }
  return out;
}

// ---------------------------------------------------------------------------
// The same entries read straight from the nodes of a value that reads
// plainly (yaml::reads_plainly): the entries come out as the readers over
// the value give them, with no value built but the values of extra keys.

namespace {

using yaml::Node;
using yaml::NodeId;
using yaml::NodeKind;
using yaml::Reader;

// scalar_to_text of the scalar's resolved value.
std::optional<std::string> node_text(const Node& n) {
  // Non-scalar nodes give none, as `scalar_to_text` does for non-scalar values.
  if (n.kind != NodeKind::Scalar) return std::nullopt;
  if (n.style == yaml::ScalarStyle::Plain) {
    // An empty plain scalar has no text and gives none.
    if (n.text.empty()) return std::nullopt;
    // With no answer, the scalar is resolved in full and converted as the value path would. When
    // the answer is "not a string", only a bool word yields text.
    auto is_string = yaml::plain_key_is_string(n.text);
    if (!is_string) {
      auto v = yaml::resolve_scalar(n);
      return v ? scalar_to_text(*v) : std::nullopt;
    }
    if (!*is_string) {
      if (auto b = yaml::parse_bool(n.text)) return std::string(*b ? "true" : "false");
      return std::nullopt;  // a null word
    }
  }
  // Quoted and block scalars, and plain ones known to be strings, keep their raw text.
  return std::string(n.text);
}

// get_trimmed_scalar of one entry's value.
std::optional<std::string> trimmed_node_text(const Node& n) {
  if (n.kind != NodeKind::Scalar) return std::nullopt;
  // Quoted scalars and plain ones known to be strings are trimmed straight from the node text,
  // without building a string first.
  if (n.style != yaml::ScalarStyle::Plain || yaml::plain_key_is_string(n.text).value_or(false)) {
    return text::trimmed_non_blank(n.text);
  }
  auto t = node_text(n);
  if (!t) return std::nullopt;
  return text::trimmed_non_blank(*t);
}

// Calls f(key text, key id, value id) for each entry of a plain mapping.
template <class F>
void for_each_plain_entry(const yaml::Document& doc, const Node& map, F&& f) {
  // Children alternate between key and value, so entry i has its key at 2i and its value at 2i+1;
  // the i + 1 bound ignores an odd trailing child.
  const NodeId* children = doc.children(map);
  for (std::uint32_t i = 0; i + 1 < map.child_count; i += 2)
    f(doc.node(children[i]).text, children[i], children[i + 1]);
}

// The whole value of an undeclared key (it reads plainly: no error can arise).
void add_extra(ExtraKeys& extra, const Reader& map, std::string_view key, NodeId key_id, NodeId value_id) {
  // The value is read raw, as the value path keeps it, and a later duplicate key replaces an
  // earlier one, as `extra_of` does.
  auto v = yaml::read_value(map.value_of(key_id, value_id), yaml::ValueMode::Raw);
  if (v) extra.insert_or_assign(std::string(key), std::move(*v));
}

// The entries of a plain list: each item that gives one, in order. Each is
// read in its place in the list (`entry(item, out)` says whether it is kept).
template <class T, class F>
std::vector<T> entries_from_nodes(const Reader& list, F&& entry) {
  std::vector<T> out;
  const Node& n = list.node();
  if (n.kind != NodeKind::Sequence) return out;
  // Each item is built in place at the back and popped when rejected, so kept items are never
  // moved.
  out.reserve(n.child_count);
  for (std::uint32_t i = 0; i < n.child_count; ++i) {
    if (!entry(list.item(i, list.doc().child(n, i)), out.emplace_back())) out.pop_back();
  }
  return out;
}

bool citation_from_node(const Reader& item, CitationFm& out) {
  const yaml::Document& doc = item.doc();
  const Node& n = item.node();
  if (n.kind == NodeKind::Mapping) {
    std::optional<std::string> id;
    // Text rows are checked first, then `source` and `id`, and every other key goes to extra. `id`
    // is held aside until all keys are seen, so its position relative to `source` does not matter.
    for_each_plain_entry(doc, n, [&](std::string_view key, NodeId k, NodeId v) {
      const Node& value = doc.node(v);
      if (const auto* t = kCitationKeys.text(key)) out.*t->field = trimmed_node_text(value);
      else if (key == "source") out.source = trimmed_node_text(value);
      else if (key == "id") id = trimmed_node_text(value);
      else add_extra(out.extra, item, key, k, v);
    });
    // Falls back to `id` only when `source` is missing or blank, matching `read_citation_fm`.
    if (!out.source) out.source = std::move(id);
    return true;
  }
  // A scalar item is the whole source; a non-scalar item or a blank scalar is dropped.
  out.source = trimmed_node_text(n);
  return out.source.has_value();
}

std::vector<CitationFm> citations_from_nodes(const Reader& list) {
  return entries_from_nodes<CitationFm>(list, citation_from_node);
}

bool event_from_node(const Reader& item, EventFm& out) {
  const yaml::Document& doc = item.doc();
  const Node& n = item.node();
  if (n.kind != NodeKind::Mapping) return false;
  for_each_plain_entry(doc, n, [&](std::string_view key, NodeId k, NodeId v) {
    const Node& value = doc.node(v);
    if (const auto* t = kEventKeys.text(key)) {
      out.*t->field = trimmed_node_text(value);
    } else if (key == "sources") {
      // The nested list goes through the same node path, with a reader positioned at this value.
      out.sources = citations_from_nodes(item.value_of(k, v));
    } else if (key == "with") {
      if (value.kind == NodeKind::Sequence) {
        for (std::uint32_t i = 0; i < value.child_count; ++i) {
          if (auto t = node_text(doc.node(doc.child(value, i)))) out.with.push_back(std::move(*t));
        }
      } else if (auto t = node_text(value)) {
        out.with.push_back(std::move(*t));
      }
    } else {
      add_extra(out.extra, item, key, k, v);
    }
  });
  // Every mapping is kept; a missing kind is left for the event conversion to reject.
  return true;
}

bool relation_from_node(const Reader& item, RelationFm& out) {
  const yaml::Document& doc = item.doc();
  const Node& n = item.node();
  if (n.kind != NodeKind::Mapping) return false;
  for_each_plain_entry(doc, n, [&](std::string_view key, NodeId k, NodeId v) {
    if (const auto* t = kRelationKeys.text(key)) out.*t->field = trimmed_node_text(doc.node(v));
    else if (key != "type") add_extra(out.extra, item, key, k, v);
  });
  return true;
}

}  // namespace

yaml::Result<std::vector<EventFm>> read_event_list(const yaml::Reader& r) {
  // A value that reads plainly is read straight from the nodes. Anything else is first built as a
  // raw value, and only that build can fail.
  if (yaml::reads_plainly(r)) return entries_from_nodes<EventFm>(r, event_from_node);
  auto v = yaml::read_value(r, yaml::ValueMode::Raw);
  if (!v) return std::unexpected(std::move(v).error());
  return event_list_from_value(*v);
}

yaml::Result<std::vector<CitationFm>> read_citation_list(const yaml::Reader& r) {
  if (yaml::reads_plainly(r)) return citations_from_nodes(r);
  auto v = yaml::read_value(r, yaml::ValueMode::Raw);
  if (!v) return std::unexpected(std::move(v).error());
  return citation_list_from_value(*v);
}

yaml::Result<std::vector<RelationFm>> read_relation_list(const yaml::Reader& r) {
  if (yaml::reads_plainly(r)) return entries_from_nodes<RelationFm>(r, relation_from_node);
  auto v = yaml::read_value(r, yaml::ValueMode::Raw);
  if (!v) return std::unexpected(std::move(v).error());
  return relation_list_from_value(*v);
}

}  // namespace zr::person
