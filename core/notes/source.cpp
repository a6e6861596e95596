#include "notes/source.h"

#include "notes/record.h"

namespace zr::notes {
namespace {

enum Field : int {
  kTitle, kAliases, kAuthor, kPublication, kAbbreviation, kCategory, kRepository,
  kCallNumber, kUrl, kText, kMedia, kGedcomId,
};

constexpr std::string_view kNames[] = {
    "title",      "aliases",     "author", "publication", "abbreviation", "category",
    "repository", "call_number", "url",    "text",        "media",        "gedcom_id",
};

constexpr yaml::FieldKey kKeys[] = {
    {"title", kTitle},           {"aliases", kAliases},   {"author", kAuthor},
    {"publication", kPublication}, {"abbreviation", kAbbreviation},
    {"category", kCategory},     {"repository", kRepository},
    {"call_number", kCallNumber}, {"url", kUrl},           {"text", kText},
    {"media", kMedia},           {"gedcom_id", kGedcomId}, {"id", kGedcomId},
};

constexpr int kRequired[] = {kTitle};

}  // namespace

namespace {

yaml::Result<yaml::KeyField> identify_source_frontmatter_key(const yaml::Reader& key) {
  static const yaml::RecordFields kFields(kNames, kKeys);
  return yaml::identify_key(key, kFields);
}

yaml::Result<SourceFrontmatter> visit_source_frontmatter(const yaml::Reader& map) {
  SourceFrontmatter fm;
  yaml::RecordFields fields(kNames, kKeys);
  auto read = detail::visit_fields(
      map, identify_source_frontmatter_key, fields, kRequired, &fm.extra,
      [&](int field, const yaml::Reader& v) -> yaml::Result<void> {
        using detail::store;
        switch (static_cast<Field>(field)) {
          case kTitle: return store(fm.title, yaml::read_text(v));
          case kAliases: return store(fm.aliases, yaml::read_optional_raw(v));
          case kAuthor: return store(fm.author, yaml::read_optional_text(v));
          case kPublication: return store(fm.publication, yaml::read_optional_text(v));
          case kAbbreviation: return store(fm.abbreviation, yaml::read_optional_text(v));
          case kCategory: return store(fm.category, yaml::read_optional_text(v));
          case kRepository: return store(fm.repository, yaml::read_optional_text(v));
          case kCallNumber: return store(fm.call_number, yaml::read_optional_text(v));
          case kUrl: return store(fm.url, yaml::read_optional_text(v));
          case kText: return store(fm.text, yaml::read_optional_text(v));
          case kMedia: return store(fm.media, yaml::read_text_list(v));
          case kGedcomId: return store(fm.gedcom_id, yaml::read_text(v));
        }
        return {};  // no field of the record has that number
      });
  if (!read) return std::unexpected(std::move(read).error());
  return fm;
}

}  // namespace

yaml::Result<SourceFrontmatter> read_source_frontmatter(const yaml::Reader& root) {
  return detail::read_struct<SourceFrontmatter>(root, "struct SourceFrontmatter", visit_source_frontmatter,
                                                visit_source_frontmatter);
}

yaml::Result<SourceFrontmatter> read_source_frontmatter(const yaml::Document& doc) {
  return yaml::read_document(
      doc, [](const yaml::Reader& root) { return read_source_frontmatter(root); });
}

yaml::Result<SourceFrontmatter> read_source_frontmatter(std::string_view text) {
  return read_source_frontmatter(yaml::Document::parse(text));
}

}  // namespace zr::notes
