#include "person/frontmatter.h"

#include <array>

namespace zr::person {

using yaml::Reader;
using yaml::Result;

const std::string_view kPersonFieldNames[kPersonFieldCount] = {
    "gedcom_id",     "aliases",       "given",          "surname",       "maiden_name",  "married_name",
    "nickname",      "name_prefix",   "name_suffix",    "surname_prefix", "sex",         "born",
    "birthplace",    "died",          "deathplace",     "deceased",      "born_note",    "died_note",
    "born_cause",    "born_age",      "born_agency",    "born_address",  "died_cause",   "died_age",
    "died_agency",   "died_address",  "occupation",     "religion",      "education",    "nationality",
    "parents",       "adoptive_parents", "step_parents", "foster_parents", "marriages",  "relations",
    "restriction",   "research",      "no_descendants", "tags",          "media",        "photo_tags",
    "events",        "facts",         "sources",        "born_sources",  "died_sources",
};

namespace {

constexpr std::array<yaml::FieldKey, 7> kAlternativeKeys = {{
    {"id", 0},
    {"birth_date", 11},
    {"birth_place", 12},
    {"born_place", 12},
    {"death_date", 13},
    {"death_place", 14},
    {"died_place", 14},
}};

std::array<yaml::FieldKey, kPersonFieldCount + kAlternativeKeys.size()> make_keys() {
  std::array<yaml::FieldKey, kPersonFieldCount + kAlternativeKeys.size()> keys{};
  for (int i = 0; i < kPersonFieldCount; ++i) keys[static_cast<std::size_t>(i)] = {kPersonFieldNames[i], i};
  for (std::size_t i = 0; i < kAlternativeKeys.size(); ++i) keys[kPersonFieldCount + i] = kAlternativeKeys[i];
  return keys;
}

const auto kPersonKeys = make_keys();
constexpr std::array<int, 1> kRequired = {0};

template <class T>
Result<void> assign(T& field, Result<T> r) {
  if (!r) return std::unexpected(std::move(r).error());
  field = std::move(*r);
  return {};
}

Result<void> read_field(PersonFrontmatter& p, int field, const Reader& v) {
  using yaml::read_optional_bool;
  using yaml::read_optional_text;
  using yaml::read_text;
  switch (field) {
    case 0: return assign(p.gedcom_id, read_text(v));
    case 1: return assign(p.aliases, yaml::read_optional_raw(v));
    case 2: return assign(p.given, read_optional_text(v));
    case 3: return assign(p.surname, read_optional_text(v));
    case 4: return assign(p.maiden_name, read_optional_text(v));
    case 5: return assign(p.married_name, read_optional_text(v));
    case 6: return assign(p.nickname, read_optional_text(v));
    case 7: return assign(p.name_prefix, read_optional_text(v));
    case 8: return assign(p.name_suffix, read_optional_text(v));
    case 9: return assign(p.surname_prefix, read_optional_text(v));
    case 10: return assign(p.sex, read_text(v));
    case 11: return assign(p.born, read_optional_text(v));
    case 12: return assign(p.birthplace, read_optional_text(v));
    case 13: return assign(p.died, read_optional_text(v));
    case 14: return assign(p.deathplace, read_optional_text(v));
    case 15: return assign(p.deceased, read_optional_bool(v));
    case 16: return assign(p.born_note, read_optional_text(v));
    case 17: return assign(p.died_note, read_optional_text(v));
    case 18: return assign(p.born_cause, read_optional_text(v));
    case 19: return assign(p.born_age, read_optional_text(v));
    case 20: return assign(p.born_agency, read_optional_text(v));
    case 21: return assign(p.born_address, read_optional_text(v));
    case 22: return assign(p.died_cause, read_optional_text(v));
    case 23: return assign(p.died_age, read_optional_text(v));
    case 24: return assign(p.died_agency, read_optional_text(v));
    case 25: return assign(p.died_address, read_optional_text(v));
    case 26: return assign(p.occupation, read_optional_text(v));
    case 27: return assign(p.religion, read_optional_text(v));
    case 28: return assign(p.education, read_optional_text(v));
    case 29: return assign(p.nationality, read_optional_text(v));
    case 30: return assign(p.parents, read_parent_sets(v));
    case 31: return assign(p.adoptive_parents, read_parent_sets(v));
    case 32: return assign(p.step_parents, read_parent_sets(v));
    case 33: return assign(p.foster_parents, read_parent_sets(v));
    case 34: return assign(p.marriages, read_marriage_list(v));
    case 35: return assign(p.relations, read_relation_list(v));
    case 36: return assign(p.restriction, read_optional_text(v));
    case 37: return assign(p.research, read_optional_bool(v));
    case 38: return assign(p.no_descendants, read_optional_bool(v));
    case 39: return assign(p.tags, yaml::read_text_list(v));
    case 40: return assign(p.media, yaml::read_text_list(v));
    case 41: return assign(p.photo_tags, read_photo_tag_list(v));
    case 42: return assign(p.events, read_event_list(v));
    case 43: return assign(p.facts, read_event_list(v));
    case 44: return assign(p.sources, read_citation_list(v));
    case 45: return assign(p.born_sources, read_citation_list(v));
    case 46: return assign(p.died_sources, read_citation_list(v));
    default: return {};
  }
}

}  // namespace

namespace {

const yaml::RecordFields& person_fields() {
  static const yaml::RecordFields fields(std::span<const std::string_view>(kPersonFieldNames, kPersonFieldCount),
                                         kPersonKeys);
  return fields;
}

}  // namespace

Result<yaml::KeyField> identify_person_frontmatter_key(const Reader& key) {
  return yaml::identify_key(key, person_fields());
}

Result<void> read_person_frontmatter(const Reader& root, PersonFrontmatter& out, NoteType type) {
  // A copy of the declared fields: their key index is made once.
  yaml::RecordFields fields = person_fields();
  yaml::ExtraCollector extra;
  auto done = yaml::read_record(
      root, "struct PersonFrontmatter",
      [&](const Reader& key, const Reader& value) -> Result<void> {
        auto k = identify_person_frontmatter_key(key);
        if (!k) return std::unexpected(std::move(k).error());
        if (!k->declared()) {
          // A plain value reads without error and adds no repeated key.
          if (type == NoteType::Dropped && k->text == "type" && yaml::reads_plainly(value)) return {};
          return extra.add(std::string(k->text), value);
        }
        if (auto t = fields.take(k->field); !t) return t;
        return read_field(out, k->field, value);
      },
      [&]() -> Result<void> {
        if (auto m = fields.require(kRequired); !m) return m;
        auto built = std::move(extra).build();
        if (!built) return std::unexpected(std::move(built).error());
        out.extra = std::move(*built);
        return {};
      });
  return done;
}

Result<PersonFrontmatter> read_person_frontmatter(const Reader& root, NoteType type) {
  PersonFrontmatter out;
  if (auto done = read_person_frontmatter(root, out, type); !done) return std::unexpected(std::move(done).error());
  return out;
}

Result<void> read_person_frontmatter(const yaml::Document& doc, PersonFrontmatter& out, NoteType type) {
  return yaml::read_document(doc, [&](const Reader& root) { return read_person_frontmatter(root, out, type); });
}

Result<PersonFrontmatter> read_person_frontmatter(const yaml::Document& doc, NoteType type) {
  return yaml::read_document(doc, [type](const Reader& root) { return read_person_frontmatter(root, type); });
}

Result<PersonFrontmatter> read_person_frontmatter(std::string_view text) {
  return read_person_frontmatter(yaml::Document::parse(text));
}

}  // namespace zr::person
