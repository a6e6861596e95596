/*
 * Reads a person note's front matter into `PersonFrontmatter` through one field table. Each row
 * names a key, its aliases, the member it fills and the reader for its value. Simple keys use the
 * yaml readers, events, facts, sources and relations use the lenient list readers, and parents,
 * marriages and photo tags use the strict ones. The overloads layer on each other: text is parsed
 * into a document, the document is opened to a root reader, and the root is read into a record
 * whose unknown keys land in `extra`.
 */
#include "person/frontmatter.h"

#include "yaml/field_table.h"

namespace zr::person {

using yaml::Reader;
using yaml::Result;

namespace {

using P = PersonFrontmatter;

// Field order is the order of the record's members (and of the messages' names).
constexpr yaml::FieldRow<PersonFrontmatter> kPersonRows[] = {
    yaml::field<&P::gedcom_id, yaml::read_text>("gedcom_id", {"id"}).required(),
    yaml::field<&P::aliases, yaml::read_optional_raw>("aliases"),
    yaml::field<&P::given, yaml::read_optional_text>("given"),
    yaml::field<&P::surname, yaml::read_optional_text>("surname"),
    yaml::field<&P::maiden_name, yaml::read_optional_text>("maiden_name"),
    yaml::field<&P::married_name, yaml::read_optional_text>("married_name"),
    yaml::field<&P::nickname, yaml::read_optional_text>("nickname"),
    yaml::field<&P::name_prefix, yaml::read_optional_text>("name_prefix"),
    yaml::field<&P::name_suffix, yaml::read_optional_text>("name_suffix"),
    yaml::field<&P::surname_prefix, yaml::read_optional_text>("surname_prefix"),
    yaml::field<&P::sex, yaml::read_text>("sex"),
    yaml::field<&P::born, yaml::read_optional_text>("born", {"birth_date"}),
    yaml::field<&P::birthplace, yaml::read_optional_text>("birthplace", {"birth_place", "born_place"}),
    yaml::field<&P::died, yaml::read_optional_text>("died", {"death_date"}),
    yaml::field<&P::deathplace, yaml::read_optional_text>("deathplace", {"death_place", "died_place"}),
    yaml::field<&P::deceased, yaml::read_optional_bool>("deceased"),
    yaml::field<&P::born_note, yaml::read_optional_text>("born_note"),
    yaml::field<&P::died_note, yaml::read_optional_text>("died_note"),
    yaml::field<&P::born_cause, yaml::read_optional_text>("born_cause"),
    yaml::field<&P::born_age, yaml::read_optional_text>("born_age"),
    yaml::field<&P::born_agency, yaml::read_optional_text>("born_agency"),
    yaml::field<&P::born_address, yaml::read_optional_text>("born_address"),
    yaml::field<&P::died_cause, yaml::read_optional_text>("died_cause"),
    yaml::field<&P::died_age, yaml::read_optional_text>("died_age"),
    yaml::field<&P::died_agency, yaml::read_optional_text>("died_agency"),
    yaml::field<&P::died_address, yaml::read_optional_text>("died_address"),
    yaml::field<&P::occupation, yaml::read_optional_text>("occupation"),
    yaml::field<&P::religion, yaml::read_optional_text>("religion"),
    yaml::field<&P::education, yaml::read_optional_text>("education"),
    yaml::field<&P::nationality, yaml::read_optional_text>("nationality"),
    yaml::field<&P::parents, read_parent_sets>("parents"),
    yaml::field<&P::adoptive_parents, read_parent_sets>("adoptive_parents"),
    yaml::field<&P::step_parents, read_parent_sets>("step_parents"),
    yaml::field<&P::foster_parents, read_parent_sets>("foster_parents"),
    yaml::field<&P::marriages, read_marriage_list>("marriages"),
    yaml::field<&P::relations, read_relation_list>("relations"),
    yaml::field<&P::restriction, yaml::read_optional_text>("restriction"),
    yaml::field<&P::research, yaml::read_optional_bool>("research"),
    yaml::field<&P::no_descendants, yaml::read_optional_bool>("no_descendants"),
    yaml::field<&P::tags, yaml::read_text_list>("tags"),
    yaml::field<&P::media, yaml::read_text_list>("media"),
    yaml::field<&P::photo_tags, read_photo_tag_list>("photo_tags"),
    yaml::field<&P::events, read_event_list>("events"),
    yaml::field<&P::facts, read_event_list>("facts"),
    yaml::field<&P::sources, read_citation_list>("sources"),
    yaml::field<&P::born_sources, read_citation_list>("born_sources"),
    yaml::field<&P::died_sources, read_citation_list>("died_sources"),
};

// Built once on first call and shared by every later call.
const yaml::FieldTable<PersonFrontmatter>& person_fields() {
  static const yaml::FieldTable<PersonFrontmatter> table(kPersonRows);
  return table;
}

}  // namespace

// Resolves a key, aliases included, through the person table's `name_key`.
Result<yaml::KeyName> identify_person_frontmatter_key(const Reader& key) { return person_fields().name_key(key); }

Result<void> read_person_frontmatter(const Reader& root, PersonFrontmatter& out, NoteType type) {
  // A plain `type` value reads without error and adds no repeated key.
  auto keep = [type](std::string_view key, const Reader& value) {
    // A plain `type` is skipped only for a Dropped note. Any other key, and a `type` that does not
    // read plainly, goes on to the table or to extra.
    return type != NoteType::Dropped || key != "type" || !yaml::reads_plainly(value);
  };
  // The struct name is handed to `read_fields` along with the table, the record, its extra map and
  // the `keep` filter.
  return yaml::read_fields(root, "struct PersonFrontmatter", person_fields(), out, &out.extra, keep);
}

Result<PersonFrontmatter> read_person_frontmatter(const Reader& root, NoteType type) {
  PersonFrontmatter out;
  // Fills a fresh record and returns it only when the read succeeds; otherwise the error passes
  // through.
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
  // The parsed document is handed on whole, and the note type is this overload's default.
  return read_person_frontmatter(yaml::Document::parse(text));
}

}  // namespace zr::person
