/*
 * Reads research note front matter through three field tables: one for the note, one for each log
 * step and one for each search. Text goes through parsing, then read_document, then read_struct,
 * which enters a mapping or takes an empty value. visit_fields then matches each key to a table
 * row and keeps unmatched keys in `extra`. The `log` and `searches` rows read their sequences
 * through read_log_list and read_search_list, so every nested entry meets the same
 * mapping-or-empty rule through its own table.
 */
#include "notes/research.h"

#include "notes/record.h"
#include "yaml/field_table.h"

namespace zr::notes {
namespace {

// No row here is marked required, unlike the source note's `title`, so a missing key leaves its
// field at its default.
constexpr yaml::FieldRow<LogFm> kLogRows[] = {
    yaml::field<&LogFm::date, yaml::read_optional_text>("date"),
    yaml::field<&LogFm::text, yaml::read_text>("text"),
};

const yaml::FieldTable<LogFm>& log_fields() {
  // Function-local static: the table is built on the first call and shared by every later one.
  static const yaml::FieldTable<LogFm> table(kLogRows);
  return table;
}

constexpr yaml::FieldRow<SearchFm> kSearchRows[] = {
    yaml::field<&SearchFm::date, yaml::read_optional_text>("date"),
    yaml::field<&SearchFm::portal, yaml::read_text>("portal"),
    yaml::field<&SearchFm::place, yaml::read_text>("place"),
    yaml::field<&SearchFm::kinds, yaml::read_text_list>("kinds"),
    yaml::field<&SearchFm::from, yaml::read_optional_i32>("from"),
    yaml::field<&SearchFm::to, yaml::read_optional_i32>("to"),
    yaml::field<&SearchFm::found, yaml::read_optional_text>("found"),
    yaml::field<&SearchFm::note, yaml::read_optional_text>("note"),
};

const yaml::FieldTable<SearchFm>& search_fields() {
  static const yaml::FieldTable<SearchFm> table(kSearchRows);
  return table;
}

using R = ResearchFrontmatter;

// `log` and `searches` use this file's list readers, so each entry is read against its own table
// rather than kept raw.
constexpr yaml::FieldRow<ResearchFrontmatter> kResearchRows[] = {
    yaml::field<&R::aliases, yaml::read_optional_raw>("aliases"),
    yaml::field<&R::title, yaml::read_text>("title"),
    yaml::field<&R::question, yaml::read_text>("question"),
    yaml::field<&R::status, yaml::read_text>("status"),
    yaml::field<&R::people, yaml::read_text_list>("people"),
    yaml::field<&R::log, read_log_list>("log"),
    yaml::field<&R::searches, read_search_list>("searches"),
    yaml::field<&R::conclusion, yaml::read_optional_text>("conclusion"),
    yaml::field<&R::gedcom_id, yaml::read_text>("gedcom_id", {"id"}),
};

const yaml::FieldTable<ResearchFrontmatter>& research_fields() {
  static const yaml::FieldTable<ResearchFrontmatter> table(kResearchRows);
  return table;
}

}  // namespace

yaml::Result<yaml::KeyName> identify_log_fm_key(const yaml::Reader& key) { return log_fields().name_key(key); }

yaml::Result<yaml::KeyName> identify_search_fm_key(const yaml::Reader& key) { return search_fields().name_key(key); }

// Fields are filled into a default record; on any field error that error is returned and the
// partly filled record is dropped.
yaml::Result<LogFm> visit_log_fm(const yaml::Reader& map) {
  LogFm fm;
  auto read = yaml::visit_fields(map, log_fields(), fm, &fm.extra);
  if (!read) return std::unexpected(std::move(read).error());
  return fm;
}

yaml::Result<SearchFm> visit_search_fm(const yaml::Reader& map) {
  SearchFm fm;
  auto read = yaml::visit_fields(map, search_fields(), fm, &fm.extra);
  if (!read) return std::unexpected(std::move(read).error());
  return fm;
}

SearchFm visit_search_fm_empty() { return SearchFm{}; }

yaml::Result<LogFm> read_log_fm(const yaml::Reader& item) {
  // An empty item becomes a LogFm with every field at its default, without going through the field
  // loop.
  return detail::read_struct<LogFm>(item, "struct LogFm", visit_log_fm,
                                    [](const yaml::Reader&) -> yaml::Result<LogFm> { return LogFm{}; });
}

yaml::Result<SearchFm> read_search_fm(const yaml::Reader& item) {
  return detail::read_struct<SearchFm>(
      item, "struct SearchFm", visit_search_fm,
      [](const yaml::Reader&) -> yaml::Result<SearchFm> { return visit_search_fm_empty(); });
}

yaml::Result<std::vector<LogFm>> read_log_list(const yaml::Reader& value) {
  // Each sequence item is read by read_log_fm, so an empty item adds a default entry rather than
  // being skipped.
  return yaml::read_list<LogFm>(value, [](const yaml::Reader& it) { return read_log_fm(it); });
}

yaml::Result<std::vector<SearchFm>> read_search_list(const yaml::Reader& value) {
  return yaml::read_list<SearchFm>(value, [](const yaml::Reader& it) { return read_search_fm(it); });
}

namespace {

yaml::Result<ResearchFrontmatter> visit_research_frontmatter(const yaml::Reader& map) {
  ResearchFrontmatter fm;
  auto read = yaml::visit_fields(map, research_fields(), fm, &fm.extra);
  if (!read) return std::unexpected(std::move(read).error());
  return fm;
}

}  // namespace

yaml::Result<ResearchFrontmatter> read_research_frontmatter(const yaml::Reader& root) {
  // Both the mapping and the empty case go to the same visitor, so an empty front matter runs
  // through the field loop as a mapping without keys; log and search items instead take a default
  // record directly.
  return detail::read_struct<ResearchFrontmatter>(root, "struct ResearchFrontmatter", visit_research_frontmatter,
                                                  visit_research_frontmatter);
}

yaml::Result<ResearchFrontmatter> read_research_frontmatter(const yaml::Document& doc) {
  // The lambda picks the Reader overload; the overloaded name alone could not be passed as the
  // callback.
  return yaml::read_document(doc, [](const yaml::Reader& root) { return read_research_frontmatter(root); });
}

yaml::Result<ResearchFrontmatter> read_research_frontmatter(std::string_view text) {
  return read_research_frontmatter(yaml::Document::parse(text));
}

}  // namespace zr::notes
