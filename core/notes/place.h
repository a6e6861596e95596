#pragma once
// Place note front matter with its historical names, read strictly and kept
// as written (nothing trimmed, no range checked).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "yaml/node_reader.h"
#include "yaml/value.h"

namespace zr::notes {

using yaml::ExtraKeys;

// A former name of a place and its period of years. Undeclared keys are
// read over and dropped.
struct HistoricalName {
  std::string name;  // required; may be blank
  std::optional<std::int32_t> from;
  std::optional<std::int32_t> to;
  friend bool operator==(const HistoricalName&, const HistoricalName&) = default;
};

struct PlaceFrontmatter {
  std::string id;
  std::string name;  // required
  std::optional<double> lat;
  std::optional<double> lon;
  std::string source;  // "online", "geonames", "guessed"; anything else: set by hand
  std::vector<std::string> aliases;
  std::optional<std::string> display_name;
  std::optional<std::string> region;
  std::optional<std::string> country;
  std::optional<std::string> parish;
  std::optional<std::string> county;
  std::vector<HistoricalName> historical_names;
  ExtraKeys extra;  // every other key, `type` included
  // Coordinates compare bit for bit, so a stored not-a-number equals itself.
  friend bool operator==(const PlaceFrontmatter& a, const PlaceFrontmatter& b);
};

// An accepted place note, as the vault walk hands it to the place index.
struct PlaceNote {
  std::string file_stem;  // empty when the file name is not UTF-8 text
  PlaceFrontmatter front_matter;
};

// The field that a key selects (HistoricalName, PlaceFrontmatter), by its
// name, or the key's text for any other key; a key that is a sequence or
// mapping is an error.
yaml::Result<yaml::KeyName> identify_historical_name_key(const yaml::Reader& key);
yaml::Result<yaml::KeyName> identify_place_frontmatter_key(const yaml::Reader& key);

// A coordinate: none for a null form; a plain decimal number (sign, digits
// with at most one point, exponent) that is finite at 64 bits, or the words
// .inf/.Inf/.INF with an optional sign and .nan/.NaN/.NAN without one.
// Anything else is "invalid type: ..., expected f64".
yaml::Result<std::optional<double>> read_coordinate(const yaml::Reader& value);

yaml::Result<HistoricalName> read_historical_name(const yaml::Reader& item);
yaml::Result<std::vector<HistoricalName>> read_historical_name_list(const yaml::Reader& value);

// The field loop over the front matter's mapping (its nesting level taken),
// or over an empty front matter as a mapping without keys.
yaml::Result<PlaceFrontmatter> visit_place_frontmatter(const yaml::Reader& map);
// Reads the front matter at `root` ("struct PlaceFrontmatter").
yaml::Result<PlaceFrontmatter> read_place_frontmatter(const yaml::Reader& root);
// One reading of a parsed document, with the document rules.
yaml::Result<PlaceFrontmatter> read_place_frontmatter(const yaml::Document& doc);
// Parses and reads a front-matter text.
yaml::Result<PlaceFrontmatter> read_place_frontmatter(std::string_view text);

}  // namespace zr::notes
