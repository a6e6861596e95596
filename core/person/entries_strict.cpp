// The strict entries of a person front matter: parent sets, marriage entries
// and photo tags.
#include <array>
#include <bit>
#include <cstring>

#include "person/frontmatter.h"
#include "yaml/field_table.h"

namespace zr::person {

using yaml::Reader;
using yaml::Result;

namespace {

// Returns the value itself when it is a string, else null; it serves only as a test.
const YamlValue* as_string_value(const YamlValue& v) { return v.is_string() ? &v : nullptr; }

bool all_strings(const yaml::Sequence& s) {
  for (const auto& item : s) {
    if (!as_string_value(item)) return false;
  }
  return true;
}

// Calls `as_string` on each item, so callers check `all_strings` first.
ParentSet texts_of(const yaml::Sequence& s) {
  ParentSet out;
  out.reserve(s.size());
  for (const auto& item : s) out.push_back(item.as_string());
  return out;
}

// The single error every rejected parent-set form gives, on both the node path and the value path.
constexpr std::string_view kReprMessage = "data did not match any variant of untagged enum Repr";

// ---- MarriageFm

constexpr yaml::FieldRow<MarriageFm> kMarriageRows[] = {
    yaml::field<&MarriageFm::spouse, yaml::read_text>("spouse"),
    yaml::field<&MarriageFm::union_, yaml::read_optional_text>("union"),
    yaml::field<&MarriageFm::events, read_event_list>("events"),
    yaml::field<&MarriageFm::sources, read_citation_list>("sources"),
    yaml::field<&MarriageFm::note, yaml::read_optional_text>("note"),
    yaml::field<&MarriageFm::media, yaml::read_text_list>("media"),
    yaml::field<&MarriageFm::married, yaml::read_optional_text>("married"),
    yaml::field<&MarriageFm::married_place, yaml::read_optional_text>("married_place"),
    yaml::field<&MarriageFm::divorced, yaml::read_optional_text>("divorced"),
    yaml::field<&MarriageFm::divorced_place, yaml::read_optional_text>("divorced_place"),
    yaml::field<&MarriageFm::annulled, yaml::read_optional_text>("annulled"),
    yaml::field<&MarriageFm::annulled_place, yaml::read_optional_text>("annulled_place"),
    yaml::field<&MarriageFm::married_note, yaml::read_optional_text>("married_note"),
    yaml::field<&MarriageFm::divorced_note, yaml::read_optional_text>("divorced_note"),
    yaml::field<&MarriageFm::annulled_note, yaml::read_optional_text>("annulled_note"),
    yaml::field<&MarriageFm::married_sources, read_citation_list>("married_sources"),
    yaml::field<&MarriageFm::divorced_sources, read_citation_list>("divorced_sources"),
    yaml::field<&MarriageFm::annulled_sources, read_citation_list>("annulled_sources"),
};

// Built once on first use and shared by every later call.
const yaml::FieldTable<MarriageFm>& marriage_fields() {
  static const yaml::FieldTable<MarriageFm> table(kMarriageRows);
  return table;
}

// ---- PhotoTagFm

constexpr yaml::FieldRow<PhotoTagFm> kPhotoRows[] = {
    yaml::field<&PhotoTagFm::photo, yaml::read_text>("photo").required(),
    yaml::field<&PhotoTagFm::x, yaml::read_f32>("x").required(),
    yaml::field<&PhotoTagFm::y, yaml::read_f32>("y").required(),
    yaml::field<&PhotoTagFm::w, yaml::read_f32>("w").required(),
    yaml::field<&PhotoTagFm::h, yaml::read_f32>("h").required(),
};

const yaml::FieldTable<PhotoTagFm>& photo_fields() {
  static const yaml::FieldTable<PhotoTagFm> table(kPhotoRows);
  return table;
}

}  // namespace

Result<yaml::KeyName> identify_marriage_fm_key(const Reader& key) { return marriage_fields().name_key(key); }

Result<yaml::KeyName> identify_photo_tag_fm_key(const Reader& key) { return photo_fields().name_key(key); }

namespace {

// The texts of a plain sequence's items; none when an item is no text.
std::optional<ParentSet> texts_of_nodes(const yaml::Document& doc, const yaml::Node& seq) {
  ParentSet out;
  out.reserve(seq.child_count);
  for (std::uint32_t i = 0; i < seq.child_count; ++i) {
    const yaml::Node& item = doc.node(doc.child(seq, i));
    // Any item that is not a string-like scalar fails the whole sequence, so the caller can try
    // the nested form instead.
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
  // A single string is one set with one parent: "A" gives [["A"]].
  if (n.kind == yaml::NodeKind::Scalar && yaml::is_string_key(n)) return ParentSets{ParentSet{std::string(n.text)}};
  if (n.kind == yaml::NodeKind::Sequence) {
    if (auto flat = texts_of_nodes(doc, n)) {
      // An empty sequence gives no sets at all, not one empty set.
      if (flat->empty()) return ParentSets{};
      return ParentSets{std::move(*flat)};
    }
    // Otherwise every item must itself be a sequence of strings: [[a, b], [c]] gives two sets,
    // while a scalar mixed in with lists fails.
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
  // Mappings, scalars that are not strings, and any other form are rejected.
  return std::unexpected(yaml::Error::message(std::string(kReprMessage)));
}

}  // namespace

Result<ParentSets> read_parent_sets(const Reader& r) {
  if (yaml::reads_plainly(r)) return parent_sets_of_nodes(r);
  // The value is built in Extra mode, unlike the Raw mode of the lenient readers.
  auto v = yaml::read_value(r, yaml::ValueMode::Extra);
  if (!v) return std::unexpected(std::move(v).error());
  if (v->is_string()) return ParentSets{ParentSet{v->as_string()}};
  if (v->is_sequence()) {
    const yaml::Sequence& s = v->as_sequence();
    if (all_strings(s)) {
      if (s.empty()) return ParentSets{};
      return ParentSets{texts_of(s)};
    }
    // Every item is checked before any set is built, so a rejected value allocates no sets.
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
  // Keys not in the table go to `out.extra`, and an error from `read_fields` is passed through
  // unchanged.
  auto done = yaml::read_fields(r, "struct MarriageFm", marriage_fields(), out, &out.extra);
  if (!done) return std::unexpected(std::move(done).error());
  return out;
}

Result<std::vector<MarriageFm>> read_marriage_list(const Reader& r) {
  return yaml::read_list<MarriageFm>(r, [](const Reader& item) { return read_marriage_fm(item); });
}

Result<PhotoTagFm> read_photo_tag_fm(const Reader& r) {
  PhotoTagFm out;
  auto done = yaml::read_fields(r, "struct PhotoTagFm", photo_fields(), out, &out.extra);
  if (!done) return std::unexpected(std::move(done).error());
  return out;
}

Result<std::vector<PhotoTagFm>> read_photo_tag_list(const Reader& r) {
  return yaml::read_list<PhotoTagFm>(r, [](const Reader& item) { return read_photo_tag_fm(item); });
}

}  // namespace zr::person
