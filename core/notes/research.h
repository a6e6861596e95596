#pragma once
// Research note front matter with its log and search entries, read strictly
// and kept as written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "yaml/node_reader.h"
#include "yaml/value.h"

namespace zr::notes {

using yaml::ExtraKeys;
using yaml::YamlValue;

// One step of a research log.
struct LogFm {
  std::optional<std::string> date;
  std::string text;
  ExtraKeys extra;
  friend bool operator==(const LogFm&, const LogFm&) = default;
};

// One search, those that found nothing included.
struct SearchFm {
  std::optional<std::string> date;
  std::string portal;
  std::string place;
  std::vector<std::string> kinds;
  std::optional<std::int32_t> from;
  std::optional<std::int32_t> to;
  std::optional<std::string> found;
  std::optional<std::string> note;
  ExtraKeys extra;
  friend bool operator==(const SearchFm&, const SearchFm&) = default;
};

struct ResearchFrontmatter {
  std::optional<YamlValue> aliases;  // raw: one text or a list
  std::string title;
  std::string question;
  std::string status;
  std::vector<std::string> people;
  std::vector<LogFm> log;
  std::vector<SearchFm> searches;
  std::optional<std::string> conclusion;
  std::string gedcom_id;  // also from `id`
  ExtraKeys extra;        // every other key, `type` included
  friend bool operator==(const ResearchFrontmatter&, const ResearchFrontmatter&) = default;
};

// The field that the key of an entry (LogFm, SearchFm) selects, by its name,
// or the key's text for any other key; a key that is a sequence or mapping is
// an error.
yaml::Result<yaml::KeyName> identify_log_fm_key(const yaml::Reader& key);
yaml::Result<yaml::KeyName> identify_search_fm_key(const yaml::Reader& key);

// The field loop over the mapping of one entry (its nesting level taken).
yaml::Result<LogFm> visit_log_fm(const yaml::Reader& map);
yaml::Result<SearchFm> visit_search_fm(const yaml::Reader& map);
// The SearchFm of an empty item: every field at its default.
SearchFm visit_search_fm_empty();

// One item of `log` or `searches`: a mapping, or an empty value for the
// record with every field at its default ("struct LogFm", "struct SearchFm").
yaml::Result<LogFm> read_log_fm(const yaml::Reader& item);
yaml::Result<SearchFm> read_search_fm(const yaml::Reader& item);
// The value of `log` or `searches`: an empty value or a sequence.
yaml::Result<std::vector<LogFm>> read_log_list(const yaml::Reader& value);
yaml::Result<std::vector<SearchFm>> read_search_list(const yaml::Reader& value);

// Reads the front matter at `root` ("struct ResearchFrontmatter").
yaml::Result<ResearchFrontmatter> read_research_frontmatter(const yaml::Reader& root);
// One reading of a parsed document, with the document rules.
yaml::Result<ResearchFrontmatter> read_research_frontmatter(const yaml::Document& doc);
// Parses and reads a front-matter text.
yaml::Result<ResearchFrontmatter> read_research_frontmatter(std::string_view text);

}  // namespace zr::notes
