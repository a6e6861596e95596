/*
 * Turns a fact's place text into a GEDCOM PLAC line and, when the export context holds
 * coordinates, a MAP block with LATI and LONG. PlaceLines caches the lines per trimmed text, so
 * each distinct place is formatted once per instance. The context also supplies region and country
 * names, which are appended when the text does not already name them.
 */
#include "exporter/place_lines.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "exporter/text_values.h"
#include "text/text.h"

namespace zr::exporter {
namespace {

// The place text with the region and then the country appended, each when
// no part of the text (nor the region, for the country) has its name key.
std::string complete_place(std::string_view place, const BroaderNames& names) {
  std::vector<std::string> keys;
  for (std::size_t pos = 0;;) {
    const std::size_t comma = place.find(',', pos);
    // Each comma-separated part is keyed, so a region whose name key equals the key of any part is
    // not appended a second time.
    std::string key = text::name_key(place.substr(pos, comma == std::string_view::npos ? comma : comma - pos));
    if (!key.empty()) keys.push_back(std::move(key));
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  std::string out(place);
  for (const auto* broader : {&names.region, &names.country}) {
    if (!*broader) continue;
    const std::string_view name = text::trim(**broader);
    if (name.empty()) continue;
    std::string key = text::name_key(name);
    if (key.empty() || std::ranges::find(keys, key) != keys.end()) continue;
    out.append(", ").append(name);
    keys.push_back(std::move(key));
  }
  return out;
}

void put_coordinate(std::string& out, std::string_view tag, double degrees, char positive, char negative) {
  out.append("4 ").append(tag).push_back(' ');
  // The sign becomes the hemisphere letter and the number is written unsigned; for example,
  // longitude -12.5 is written as W12.5.
  out.push_back(degrees < 0 ? negative : positive);
  out.append(coordinate_text(degrees < 0 ? -degrees : degrees));
  out.push_back('\n');
}

}  // namespace

std::string coordinate_text(double degrees) {
  if (degrees == 0) degrees = 0;  // no "-0"
  // Plain notation of the largest double needs 309 digits.
  char buf[400];
  // Fixed format writes no exponent, and with no precision given, to_chars writes the shortest
  // digits that round-trip.
  auto r = std::to_chars(buf, buf + sizeof buf, degrees, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

std::string PlaceLines::lines_of(std::string_view place) const {
  std::string lines;
  auto names = context_.broader_names.find(place);
  put_line(lines, 2, "PLAC",
           names == context_.broader_names.end() ? std::string(place) : complete_place(place, names->second));
  auto coords = context_.coordinates.find(place);
  if (coords != context_.coordinates.end()) {
    put_tag(lines, 3, "MAP");
    put_coordinate(lines, "LATI", coords->second.lat, 'N', 'S');
    put_coordinate(lines, "LONG", coords->second.lon, 'E', 'W');
  }
  return lines;
}

void PlaceLines::write(std::string& out, std::string_view place_text) {
  const std::string_view place = text::trim(place_text);
  // The cache key is the trimmed text, so texts that differ only in surrounding white space share
  // one entry and are looked up in the context in that trimmed form.
  auto [it, fresh] = lines_.try_emplace(place);
  if (fresh) it->second = lines_of(place);
  out.append(it->second);
}

void gedcom_write_place(std::string& out, std::string_view place_text, const ExportContext& context) {
  // A fresh PlaceLines is made for each call, so nothing is cached across calls.
  PlaceLines(context).write(out, place_text);
}

}  // namespace zr::exporter
