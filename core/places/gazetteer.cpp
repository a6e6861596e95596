/*
 * Builds the place index in two stages: first the places.json entries, each indexed under the name
 * key of its first-seen text, then the place notes. Each note replaces the entry for its id and
 * adds its name and aliases. index_place_name keeps every by_name list sorted by compare_place_ids
 * without repeats, and every added key raises longest_key. A folder, file or parse that fails
 * leaves no file entries, never an error.
 */
#include "places/gazetteer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "places/places_json.h"
#include "platform/open_folder.h"
#include "platform/platform.h"
#include "text/text.h"
#include "text/utf8.h"

namespace zr::places {
namespace {

// The number of an id of the form "L" and digits, when it fits 64 bits.
std::optional<std::uint64_t> place_number(std::string_view id) {
  // Example: "L007" gives 7, while "L" and "L12a" give none. "L" with more digits than fit 64 bits
  // also gives none, so such an id sorts with the non-numbered ones.
  if (id.size() < 2 || id.front() != 'L') return std::nullopt;
  const std::string_view digits = id.substr(1);
  if (!std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  std::uint64_t n = 0;
  // Reports a number beyond 64 bits as out of range; never throws.
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

// The entries of places.json; none for any fault.
PlaceEntries read_gazetteer_file(const platform::OpenFolder& vault) {
  auto bytes = platform::read_file(vault, "places.json");
  if (!bytes || !text::utf8::is_valid(*bytes)) return {};
  auto entries = read_places_json(*bytes);
  return entries ? std::move(*entries) : PlaceEntries{};
}

GazetteerEntry entry_of(const notes::PlaceFrontmatter& fm) {
  GazetteerEntry e;
  e.raw_first_seen = std::string(text::trim(fm.name));
  // A coordinate needs both lat and lon; an unknown or absent source counts as Manual.
  if (fm.lat && fm.lon) {
    e.coord = PlaceCoord{*fm.lat,         *fm.lon,   identify_coord_source(fm.source).value_or(CoordSource::Manual),
                         fm.display_name, fm.region, fm.country};
  }
  e.hierarchy = PlaceHierarchy{fm.county, fm.region, fm.country, fm.parish};
  // The admin keys keep the fixed order county, region, country, parish and skip absent units and
  // blank keys; the exact-list check of the audit compares in this order.
  for (const auto* unit : {&fm.county, &fm.region, &fm.country, &fm.parish}) {
    if (!*unit) continue;
    if (std::string key = text::name_key(**unit); !key.empty()) e.admin.push_back(std::move(key));
  }
  e.historical_names = fm.historical_names;
  return e;
}

// Alias keys by the id they were given to, so that a note replacing an id
// drops that id's aliases without a scan over every alias.
using AliasKeysById = TextMap<std::vector<std::string>>;

void enter_note(Gazetteer& g, AliasKeysById& alias_keys, const notes::PlaceFrontmatter& fm) {
  std::string name_key = text::name_key(fm.name);
  // A note without an id is filed under its name key. A blank name drops the note, so by_name
  // never gets an empty key.
  std::string id = fm.id.empty() ? name_key : fm.id;
  if (id.empty() || name_key.empty()) return;
  g.entries.insert_or_assign(id, entry_of(fm));
  index_place_name(g, name_key, id);

  // Re-entering an id first withdraws the aliases it set earlier in this call, but only those that
  // still point to it.
  auto held = alias_keys.find(id);
  if (held == alias_keys.end()) held = alias_keys.emplace(id, std::vector<std::string>{}).first;
  for (const std::string& key : held->second) {
    // A later place may have taken the key over since.
    if (auto it = g.by_alias.find(key); it != g.by_alias.end() && it->second.id == id) g.by_alias.erase(it);
  }
  held->second.clear();
  for (const std::string& alias : fm.aliases) {
    std::string key = text::name_key(alias);
    // An alias equal to the note's own name key adds nothing. Any other key goes to the latest
    // note, taking it from whichever place held it before.
    if (key.empty() || key == name_key) continue;
    g.longest_key = std::max(g.longest_key, key.size());
    g.by_alias.insert_or_assign(key, AliasTarget{id, std::string(text::trim(alias))});
    held->second.push_back(std::move(key));
  }
}

}  // namespace

std::strong_ordering compare_place_ids(std::string_view a, std::string_view b) {
  const auto na = place_number(a);
  const auto nb = place_number(b);
  // Example: "L2" comes before "L10" by number, and "L10" before "X1" as numbered before other.
  // "L007" comes before "L7" because both are 7 and the bytes break the tie.
  if (na.has_value() != nb.has_value()) return na ? std::strong_ordering::less : std::strong_ordering::greater;
  if (na && *na != *nb) return *na <=> *nb;
  return a.compare(b) <=> 0;  // char_traits<char> compares bytes as unsigned
}

void index_place_name(Gazetteer& gazetteer, std::string_view key, std::string_view id) {
  gazetteer.longest_key = std::max(gazetteer.longest_key, key.size());
  auto list = gazetteer.by_name.find(key);
  if (list == gazetteer.by_name.end())
    list = gazetteer.by_name.emplace(std::string(key), std::vector<std::string>{}).first;
  std::vector<std::string>& ids = list->second;
  // Equal in this order means equal bytes, so the search also finds a repeat.
  const auto at = std::ranges::lower_bound(
      ids, id, [](std::string_view x, std::string_view y) { return compare_place_ids(x, y) < 0; });
  if (at != ids.end() && *at == id) return;
  ids.emplace(at, id);
}

std::vector<const notes::PlaceNote*> sort_place_notes(std::span<const notes::PlaceNote> notes) {
  std::vector<const notes::PlaceNote*> order;
  order.reserve(notes.size());
  for (const notes::PlaceNote& n : notes) order.push_back(&n);
  // Notes with no id, or with an id that differs from their file stem, come first, and path order
  // is kept within each part. Since a later note replaces an earlier one for the same id, a
  // canonical note wins for its id whatever the paths.
  std::ranges::stable_partition(order, [](const notes::PlaceNote* n) {
    return n->front_matter.id.empty() || n->front_matter.id != n->file_stem;
  });
  return order;
}

namespace {

// The index of the entries of a places.json.
Gazetteer index_of_file(const std::filesystem::path& vault, PlaceEntries entries) {
  Gazetteer g;
  g.vault = vault;
  g.entries = std::move(entries);
  for (const auto& [id, entry] : g.entries) {
    if (std::string key = text::name_key(entry.raw_first_seen); !key.empty()) index_place_name(g, key, id);
  }
  return g;
}

}  // namespace

Gazetteer load_gazetteer_file(const platform::OpenFolder& folder, const std::filesystem::path& vault) {
  return index_of_file(vault, read_gazetteer_file(folder));
}

void add_place_notes(Gazetteer& gazetteer, std::span<const notes::PlaceNote> notes) {
  // The alias bookkeeping lives only for this call, so a re-entered id withdraws only the aliases
  // set by notes of the same call.
  AliasKeysById alias_keys;
  for (const notes::PlaceNote* note : sort_place_notes(notes)) enter_note(gazetteer, alias_keys, note->front_matter);
}

Gazetteer load_gazetteer(const platform::OpenFolder& folder, const std::filesystem::path& vault,
                         std::span<const notes::PlaceNote> notes) {
  Gazetteer g = load_gazetteer_file(folder, vault);
  add_place_notes(g, notes);
  return g;
}

Gazetteer load_gazetteer(const std::filesystem::path& vault, std::span<const notes::PlaceNote> notes) {
  auto folder = platform::OpenFolder::open(vault);
  if (folder) return load_gazetteer(*folder, vault, notes);
  // A folder that cannot be opened still yields the notes' places, just without the file's
  // entries.
  Gazetteer g = index_of_file(vault, {});
  add_place_notes(g, notes);
  return g;
}

}  // namespace zr::places
