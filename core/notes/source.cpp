/*
 * Reads source note front matter through one field table. Text is parsed, read_document applies
 * the document rules, and read_struct enters the root mapping or takes an empty value.
 * visit_fields then matches each key to a row and keeps every unmatched key in `extra`.
 */
#include "notes/source.h"

#include "notes/record.h"
#include "yaml/field_table.h"

namespace zr::notes {
namespace {

using S = SourceFrontmatter;

constexpr yaml::FieldRow<SourceFrontmatter> kSourceRows[] = {
    yaml::field<&S::title, yaml::read_text>("title").required(),
    yaml::field<&S::aliases, yaml::read_optional_raw>("aliases"),
    yaml::field<&S::author, yaml::read_optional_text>("author"),
    yaml::field<&S::publication, yaml::read_optional_text>("publication"),
    yaml::field<&S::abbreviation, yaml::read_optional_text>("abbreviation"),
    yaml::field<&S::category, yaml::read_optional_text>("category"),
    yaml::field<&S::repository, yaml::read_optional_text>("repository"),
    yaml::field<&S::call_number, yaml::read_optional_text>("call_number"),
    yaml::field<&S::url, yaml::read_optional_text>("url"),
    yaml::field<&S::text, yaml::read_optional_text>("text"),
    yaml::field<&S::media, yaml::read_text_list>("media"),
    yaml::field<&S::gedcom_id, yaml::read_text>("gedcom_id", {"id"}),
};

const yaml::FieldTable<SourceFrontmatter>& source_fields() {
  static const yaml::FieldTable<SourceFrontmatter> table(kSourceRows);
  return table;
}

yaml::Result<SourceFrontmatter> visit_source_frontmatter(const yaml::Reader& map) {
  // Fields are filled into a default record; a field error is returned as is and the partial
  // record is dropped.
  SourceFrontmatter fm;
  auto read = yaml::visit_fields(map, source_fields(), fm, &fm.extra);
  if (!read) return std::unexpected(std::move(read).error());
  return fm;
}

}  // namespace

yaml::Result<SourceFrontmatter> read_source_frontmatter(const yaml::Reader& root) {
  // The same visitor takes both cases, so an empty front matter meets the same field rules as a
  // mapping without keys.
  return detail::read_struct<SourceFrontmatter>(root, "struct SourceFrontmatter", visit_source_frontmatter,
                                                visit_source_frontmatter);
}

yaml::Result<SourceFrontmatter> read_source_frontmatter(const yaml::Document& doc) {
  // The lambda selects the Reader overload, which the overloaded name alone could not.
  return yaml::read_document(doc, [](const yaml::Reader& root) { return read_source_frontmatter(root); });
}

yaml::Result<SourceFrontmatter> read_source_frontmatter(std::string_view text) {
  return read_source_frontmatter(yaml::Document::parse(text));
}

}  // namespace zr::notes
