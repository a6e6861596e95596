// The strict entries of a person front matter: parent sets, marriage entries
// and photo tags.
#include <array>
#include <bit>
#include <cstring>

#include "person/frontmatter.h"

namespace zr::person {

using yaml::Reader;
using yaml::Result;

namespace {

template <class T>
Result<void> assign(T& field, Result<T> r) {
  if (!r) return std::unexpected(std::move(r).error());
  field = std::move(*r);
  return {};
}

const YamlValue* as_string_value(const YamlValue& v) { return v.is_string() ? &v : nullptr; }

bool all_strings(const yaml::Sequence& s) {
  for (const auto& item : s) {
    if (!as_string_value(item)) return false;
  }
  return true;
}

ParentSet texts_of(const yaml::Sequence& s) {
  ParentSet out;
  out.reserve(s.size());
  for (const auto& item : s) out.push_back(item.as_string());
  return out;
}

constexpr std::string_view kReprMessage = "data did not match any variant of untagged enum Repr";

// ---- MarriageFm

constexpr std::array<std::string_view, 18> kMarriageNames = {
    "spouse",        "union",          "events",       "sources",       "note",          "media",
    "married",       "married_place",  "divorced",     "divorced_place", "annulled",     "annulled_place",
    "married_note",  "divorced_note",  "annulled_note", "married_sources", "divorced_sources",
    "annulled_sources"};

constexpr std::array<yaml::FieldKey, 18> kMarriageKeys = {{
    {"spouse", 0},        {"union", 1},          {"events", 2},          {"sources", 3},
    {"note", 4},          {"media", 5},          {"married", 6},         {"married_place", 7},
    {"divorced", 8},      {"divorced_place", 9}, {"annulled", 10},       {"annulled_place", 11},
    {"married_note", 12}, {"divorced_note", 13}, {"annulled_note", 14},  {"married_sources", 15},
    {"divorced_sources", 16}, {"annulled_sources", 17},
}};

Result<void> read_marriage_field(MarriageFm& m, int field, const Reader& v) {
  switch (field) {
    case 0: return assign(m.spouse, yaml::read_text(v));
    case 1: return assign(m.union_, yaml::read_optional_text(v));
    case 2: return assign(m.events, read_event_list(v));
    case 3: return assign(m.sources, read_citation_list(v));
    case 4: return assign(m.note, yaml::read_optional_text(v));
    case 5: return assign(m.media, yaml::read_text_list(v));
    case 6: return assign(m.married, yaml::read_optional_text(v));
    case 7: return assign(m.married_place, yaml::read_optional_text(v));
    case 8: return assign(m.divorced, yaml::read_optional_text(v));
    case 9: return assign(m.divorced_place, yaml::read_optional_text(v));
    case 10: return assign(m.annulled, yaml::read_optional_text(v));
    case 11: return assign(m.annulled_place, yaml::read_optional_text(v));
    case 12: return assign(m.married_note, yaml::read_optional_text(v));
    case 13: return assign(m.divorced_note, yaml::read_optional_text(v));
    case 14: return assign(m.annulled_note, yaml::read_optional_text(v));
    case 15: return assign(m.married_sources, read_citation_list(v));
    case 16: return assign(m.divorced_sources, read_citation_list(v));
    case 17: return assign(m.annulled_sources, read_citation_list(v));
    default: return {};
  }
}

// ---- PhotoTagFm

constexpr std::array<std::string_view, 5> kPhotoNames = {"photo", "x", "y", "w", "h"};
constexpr std::array<yaml::FieldKey, 5> kPhotoKeys = {{{"photo", 0}, {"x", 1}, {"y", 2}, {"w", 3}, {"h", 4}}};
constexpr std::array<int, 5> kPhotoRequired = {0, 1, 2, 3, 4};

Result<void> read_photo_field(PhotoTagFm& t, int field, const Reader& v) {
  switch (field) {
    case 0: return assign(t.photo, yaml::read_text(v));
    case 1: return assign(t.x, yaml::read_f32(v));
    case 2: return assign(t.y, yaml::read_f32(v));
    case 3: return assign(t.w, yaml::read_f32(v));
    case 4: return assign(t.h, yaml::read_f32(v));
    default: return {};
  }
}

const yaml::RecordFields& marriage_fields() {
  static const yaml::RecordFields fields(kMarriageNames, kMarriageKeys);
  return fields;
}

const yaml::RecordFields& photo_fields() {
  static const yaml::RecordFields fields(kPhotoNames, kPhotoKeys);
  return fields;
}

// One strict record: the declared keys go to `read_field`, every other key
// to `extra`. Each record starts from a copy of `declared`, whose key index
// is made once.
template <class Rec, class Identify, class ReadField>
Result<void> read_entry(const Reader& r, std::string_view expecting, const yaml::RecordFields& declared,
                        std::span<const int> required, Rec& out, Identify&& identify, ReadField&& read_field) {
  yaml::RecordFields fields = declared;
  yaml::ExtraCollector extra;
  return yaml::read_record(
      r, expecting,
      [&](const Reader& key, const Reader& value) -> Result<void> {
        auto k = identify(key);
        if (!k) return std::unexpected(std::move(k).error());
        if (!k->declared()) return extra.add(std::string(k->text), value);
        if (auto t = fields.take(k->field); !t) return t;
        return read_field(out, k->field, value);
      },
      [&]() -> Result<void> {
        if (auto m = fields.require(required); !m) return m;
        auto built = std::move(extra).build();
        if (!built) return std::unexpected(std::move(built).error());
        out.extra = std::move(*built);
        return {};
      });
}

}  // namespace

Result<yaml::KeyField> identify_marriage_fm_key(const Reader& key) { return yaml::identify_key(key, marriage_fields()); }

Result<yaml::KeyField> identify_photo_tag_fm_key(const Reader& key) { return yaml::identify_key(key, photo_fields()); }

namespace {

// The texts of a plain sequence's items; none when an item is no text.
std::optional<ParentSet> texts_of_nodes(const yaml::Document& doc, const yaml::Node& seq) {
  ParentSet out;
  out.reserve(seq.child_count);
  for (std::uint32_t i = 0; i < seq.child_count; ++i) {
    const yaml::Node& item = doc.node(doc.child(seq, i));
    if (!yaml::is_string_key(item)) return std::nullopt;
    out.emplace_back(item.text);
  }
  return out;
}

// read_parent_sets over a value that reads plainly: the same forms, told
// from the nodes without building the value.
Result<ParentSets> parent_sets_of_nodes(const Reader& r) {
  const yaml::Document& doc = r.doc();
  const yaml::Node& n = r.node();
  if (n.kind == yaml::NodeKind::Scalar && yaml::is_string_key(n)) return ParentSets{ParentSet{std::string(n.text)}};
  if (n.kind == yaml::NodeKind::Sequence) {
    if (auto flat = texts_of_nodes(doc, n)) {
      if (flat->empty()) return ParentSets{};
      return ParentSets{std::move(*flat)};
    }
    ParentSets out;
    out.reserve(n.child_count);
    for (std::uint32_t i = 0; i < n.child_count; ++i) {
      const yaml::Node& item = doc.node(doc.child(n, i));
      std::optional<ParentSet> set;
      if (item.kind == yaml::NodeKind::Sequence) set = texts_of_nodes(doc, item);
      if (!set) return std::unexpected(yaml::Error::message(std::string(kReprMessage)));
      out.push_back(std::move(*set));
    }
    return out;
  }
  return std::unexpected(yaml::Error::message(std::string(kReprMessage)));
}

}  // namespace

Result<ParentSets> read_parent_sets(const Reader& r) {
  if (yaml::reads_plainly(r)) return parent_sets_of_nodes(r);
  auto v = yaml::read_value(r, yaml::ValueMode::Extra);
  if (!v) return std::unexpected(std::move(v).error());
  if (v->is_string()) return ParentSets{ParentSet{v->as_string()}};
  if (v->is_sequence()) {
    const yaml::Sequence& s = v->as_sequence();
    if (all_strings(s)) {
      if (s.empty()) return ParentSets{};
      return ParentSets{texts_of(s)};
    }
    bool nested = true;
    for (const auto& item : s) {
      if (!item.is_sequence() || !all_strings(item.as_sequence())) {
        nested = false;
        break;
      }
    }
    if (nested) {
      ParentSets out;
      out.reserve(s.size());
      for (const auto& item : s) out.push_back(texts_of(item.as_sequence()));
      return out;
    }
  }
  return std::unexpected(yaml::Error::message(std::string(kReprMessage)));
}

Result<MarriageFm> read_marriage_fm(const Reader& r) {
  MarriageFm out;
  auto done = read_entry(r, "struct MarriageFm", marriage_fields(), {}, out, identify_marriage_fm_key,
                         read_marriage_field);
  if (!done) return std::unexpected(std::move(done).error());
  return out;
}

Result<std::vector<MarriageFm>> read_marriage_list(const Reader& r) {
  return yaml::read_list<MarriageFm>(r, [](const Reader& item) { return read_marriage_fm(item); });
}

Result<PhotoTagFm> read_photo_tag_fm(const Reader& r) {
  PhotoTagFm out;
  auto done = read_entry(r, "struct PhotoTagFm", photo_fields(), kPhotoRequired, out,
                         identify_photo_tag_fm_key, read_photo_field);
  if (!done) return std::unexpected(std::move(done).error());
  return out;
}

Result<std::vector<PhotoTagFm>> read_photo_tag_list(const Reader& r) {
  return yaml::read_list<PhotoTagFm>(r, [](const Reader& item) { return read_photo_tag_fm(item); });
}

}  // namespace zr::person
