#include "notes/research.h"

#include "notes/record.h"

namespace zr::notes {
namespace {

using detail::store;

constexpr std::string_view kLogNames[] = {"date", "text"};
constexpr yaml::FieldKey kLogKeys[] = {{"date", 0}, {"text", 1}};

enum SearchField : int { kSDate, kSPortal, kSPlace, kSKinds, kSFrom, kSTo, kSFound, kSNote };
constexpr std::string_view kSearchNames[] = {"date", "portal", "place", "kinds",
                                             "from", "to",     "found", "note"};
constexpr yaml::FieldKey kSearchKeys[] = {
    {"date", kSDate}, {"portal", kSPortal}, {"place", kSPlace}, {"kinds", kSKinds},
    {"from", kSFrom}, {"to", kSTo},         {"found", kSFound}, {"note", kSNote},
};

enum ResearchField : int {
  kAliases, kTitle, kQuestion, kStatus, kPeople, kLog, kSearches, kConclusion, kGedcomId,
};
constexpr std::string_view kResearchNames[] = {"aliases", "title",    "question",
                                               "status",  "people",   "log",
                                               "searches", "conclusion", "gedcom_id"};
constexpr yaml::FieldKey kResearchKeys[] = {
    {"aliases", kAliases},   {"title", kTitle},       {"question", kQuestion},
    {"status", kStatus},     {"people", kPeople},     {"log", kLog},
    {"searches", kSearches}, {"conclusion", kConclusion}, {"gedcom_id", kGedcomId},
    {"id", kGedcomId},
};

}  // namespace

yaml::Result<yaml::KeyField> identify_log_fm_key(const yaml::Reader& key) {
  static const yaml::RecordFields kFields(kLogNames, kLogKeys);
  return yaml::identify_key(key, kFields);
}

yaml::Result<yaml::KeyField> identify_search_fm_key(const yaml::Reader& key) {
  static const yaml::RecordFields kFields(kSearchNames, kSearchKeys);
  return yaml::identify_key(key, kFields);
}

yaml::Result<LogFm> visit_log_fm(const yaml::Reader& map) {
  LogFm fm;
  yaml::RecordFields fields(kLogNames, kLogKeys);
  auto read = detail::visit_fields(
      map, identify_log_fm_key, fields, {}, &fm.extra,
      [&](int field, const yaml::Reader& v) -> yaml::Result<void> {
        if (field == 0) return store(fm.date, yaml::read_optional_text(v));
        return store(fm.text, yaml::read_text(v));
      });
  if (!read) return std::unexpected(std::move(read).error());
  return fm;
}

yaml::Result<SearchFm> visit_search_fm(const yaml::Reader& map) {
  SearchFm fm;
  yaml::RecordFields fields(kSearchNames, kSearchKeys);
  auto read = detail::visit_fields(
      map, identify_search_fm_key, fields, {}, &fm.extra,
      [&](int field, const yaml::Reader& v) -> yaml::Result<void> {
        switch (static_cast<SearchField>(field)) {
          case kSDate: return store(fm.date, yaml::read_optional_text(v));
          case kSPortal: return store(fm.portal, yaml::read_text(v));
          case kSPlace: return store(fm.place, yaml::read_text(v));
          case kSKinds: return store(fm.kinds, yaml::read_text_list(v));
          case kSFrom: return store(fm.from, yaml::read_optional_i32(v));
          case kSTo: return store(fm.to, yaml::read_optional_i32(v));
          case kSFound: return store(fm.found, yaml::read_optional_text(v));
          case kSNote: return store(fm.note, yaml::read_optional_text(v));
        }
        return {};  // no field of the record has that number
      });
  if (!read) return std::unexpected(std::move(read).error());
  return fm;
}

SearchFm visit_search_fm_empty() { return SearchFm{}; }

yaml::Result<LogFm> read_log_fm(const yaml::Reader& item) {
  return detail::read_struct<LogFm>(item, "struct LogFm", visit_log_fm,
                                    [](const yaml::Reader&) -> yaml::Result<LogFm> { return LogFm{}; });
}

yaml::Result<SearchFm> read_search_fm(const yaml::Reader& item) {
  return detail::read_struct<SearchFm>(
      item, "struct SearchFm", visit_search_fm,
      [](const yaml::Reader&) -> yaml::Result<SearchFm> { return visit_search_fm_empty(); });
}

yaml::Result<std::vector<LogFm>> read_log_list(const yaml::Reader& value) {
  return yaml::read_list<LogFm>(value, [](const yaml::Reader& it) { return read_log_fm(it); });
}

yaml::Result<std::vector<SearchFm>> read_search_list(const yaml::Reader& value) {
  return yaml::read_list<SearchFm>(value,
                                   [](const yaml::Reader& it) { return read_search_fm(it); });
}

namespace {

yaml::Result<yaml::KeyField> identify_research_frontmatter_key(const yaml::Reader& key) {
  static const yaml::RecordFields kFields(kResearchNames, kResearchKeys);
  return yaml::identify_key(key, kFields);
}

yaml::Result<ResearchFrontmatter> visit_research_frontmatter(const yaml::Reader& map) {
  ResearchFrontmatter fm;
  yaml::RecordFields fields(kResearchNames, kResearchKeys);
  auto read = detail::visit_fields(
      map, identify_research_frontmatter_key, fields, {}, &fm.extra,
      [&](int field, const yaml::Reader& v) -> yaml::Result<void> {
        switch (static_cast<ResearchField>(field)) {
          case kAliases: return store(fm.aliases, yaml::read_optional_raw(v));
          case kTitle: return store(fm.title, yaml::read_text(v));
          case kQuestion: return store(fm.question, yaml::read_text(v));
          case kStatus: return store(fm.status, yaml::read_text(v));
          case kPeople: return store(fm.people, yaml::read_text_list(v));
          case kLog: return store(fm.log, read_log_list(v));
          case kSearches: return store(fm.searches, read_search_list(v));
          case kConclusion: return store(fm.conclusion, yaml::read_optional_text(v));
          case kGedcomId: return store(fm.gedcom_id, yaml::read_text(v));
        }
        return {};  // no field of the record has that number
      });
  if (!read) return std::unexpected(std::move(read).error());
  return fm;
}

}  // namespace

yaml::Result<ResearchFrontmatter> read_research_frontmatter(const yaml::Reader& root) {
  return detail::read_struct<ResearchFrontmatter>(root, "struct ResearchFrontmatter", visit_research_frontmatter,
                                                  visit_research_frontmatter);
}

yaml::Result<ResearchFrontmatter> read_research_frontmatter(const yaml::Document& doc) {
  return yaml::read_document(
      doc, [](const yaml::Reader& root) { return read_research_frontmatter(root); });
}

yaml::Result<ResearchFrontmatter> read_research_frontmatter(std::string_view text) {
  return read_research_frontmatter(yaml::Document::parse(text));
}

}  // namespace zr::notes
