#pragma once
// Source note front matter, read strictly and kept as written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "yaml/node_reader.h"
#include "yaml/value.h"

namespace zr::notes {

using yaml::ExtraKeys;
using yaml::YamlValue;

struct SourceFrontmatter {
  std::string title;                 // required
  std::optional<YamlValue> aliases;  // raw: one text or a list
  std::optional<std::string> author;
  std::optional<std::string> publication;
  std::optional<std::string> abbreviation;
  std::optional<std::string> category;
  std::optional<std::string> repository;
  std::optional<std::string> call_number;
  std::optional<std::string> url;
  std::optional<std::string> text;
  std::vector<std::string> media;
  std::string gedcom_id;  // also from `id`
  ExtraKeys extra;        // every other key, `type` included
  friend bool operator==(const SourceFrontmatter&, const SourceFrontmatter&) = default;
};

// Reads the front matter at `root` ("struct SourceFrontmatter").
yaml::Result<SourceFrontmatter> read_source_frontmatter(const yaml::Reader& root);
// One reading of a parsed document, with the document rules.
yaml::Result<SourceFrontmatter> read_source_frontmatter(const yaml::Document& doc);
// Parses and reads a front-matter text.
yaml::Result<SourceFrontmatter> read_source_frontmatter(std::string_view text);

}  // namespace zr::notes
