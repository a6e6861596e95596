/*
 * Resolves a note's comma-separated place text, such as "Town, County, Country", to gazetteer ids.
 * match_place_text tries keys from the most comma parts down to one, against aliases and then
 * names. place_candidates widens a name match to every id sharing the name and keeps those whose
 * admin lists hold the most later parts. resolve_place_note keeps only place-note ids, and
 * find_place_coord falls back to a looser match when no note is found.
 */
#include "places/resolve.h"

#include <algorithm>
#include <utility>

#include "text/text.h"

namespace zr::places {
namespace {

// Name keys of the parts after the first `skip`, blank ones left out.
std::vector<std::string> qualifier_keys(std::string_view text, std::size_t skip) {
  // With text "Paris, Texas, , USA" and skip 1, the keys are those of "Texas" and "USA"; the blank
  // part is dropped.
  std::vector<std::string> keys;
  std::size_t part = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // Without a further comma, npos as the length takes the rest of the text.
    const std::string_view piece = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
    if (part++ >= skip) {
      if (std::string key = text::name_key(piece); !key.empty()) keys.push_back(std::move(key));
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return keys;
}

const GazetteerEntry* entry_of(const Gazetteer& g, std::string_view id) {
  const auto it = g.entries.find(id);
  return it == g.entries.end() ? nullptr : &it->second;
}

const PlaceCoord* coord_of(const Gazetteer& g, std::string_view id) {
  const GazetteerEntry* e = entry_of(g, id);
  return e && e->coord ? &*e->coord : nullptr;
}

}  // namespace

// "L" and then one or more ASCII digits: "L12" passes, "L" and "L1a" do not.
bool is_place_note_id(std::string_view id) {
  return id.size() >= 2 && id.front() == 'L' &&
         std::ranges::all_of(id.substr(1), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<PlaceNameMatch> match_place_text(const Gazetteer& gazetteer, std::string_view text, bool strict) {
  // All prefix keys in one pass, and only keys short enough to be in the
  // index looked up: a text of many commas costs no more than its length.
  const text::CommaPrefixKeys keys(text);
  const std::size_t parts = keys.count();
  for (std::size_t k = parts; k >= 1; --k) {
    const std::string_view key = keys.key(k);
    // A key longer than any indexed key cannot match, so it is not looked up.
    if (key.empty() || key.size() > gazetteer.longest_key) continue;
    // At the same part count an alias wins over a name, and it yields exactly one id.
    if (auto alias = gazetteer.by_alias.find(key); alias != gazetteer.by_alias.end()) {
      return PlaceNameMatch{alias->second.id, k, true, std::string(key)};
    }
    const auto named = gazetteer.by_name.find(key);
    if (named == gazetteer.by_name.end() || named->second.empty()) continue;
    const std::string& first = named->second.front();
    // When not strict, a name matched on fewer parts than the text holds is passed over if its
    // first id has no coordinate, and a shorter key is tried.
    if (!strict && k < parts && coord_of(gazetteer, first) == nullptr) continue;
    return PlaceNameMatch{first, k, false, std::string(key)};
  }
  return std::nullopt;
}

std::vector<std::string> place_candidates(const Gazetteer& gazetteer, const PlaceNameMatch& match,
                                          std::string_view text) {
  if (match.from_alias) return {match.id};
  // The matched name's own list: it begins with the matched id.
  const auto named = gazetteer.by_name.find(match.key);
  // Any other list is not the one matched, so only the matched id is given.
  if (named == gazetteer.by_name.end() || named->second.empty() || named->second.front() != match.id) {
    return {match.id};
  }
  std::vector<std::string> candidates = named->second;
  if (candidates.size() < 2) return candidates;
  const std::vector<std::string> qualifiers = qualifier_keys(text, match.part_count);
  if (qualifiers.empty()) return candidates;
  std::vector<std::size_t> scores;
  scores.reserve(candidates.size());
  // With qualifiers texas and usa, an entry listing both scores 2 and one listing only usa scores
  // 1, so only the first is kept; if all score 0, all are kept.
  for (const std::string& id : candidates) scores.push_back(count_admin_matches(gazetteer, qualifiers, id));
  const std::size_t best = std::ranges::max(scores);
  if (best == 0) return candidates;
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (scores[i] == best) kept.push_back(std::move(candidates[i]));
  }
  return kept;
}

std::size_t count_admin_matches(const Gazetteer& gazetteer, const std::vector<std::string>& qualifiers,
                                std::string_view id) {
  const GazetteerEntry* e = entry_of(gazetteer, id);
  if (e == nullptr) return 0;
  return static_cast<std::size_t>(std::ranges::count_if(
      qualifiers, [&](const std::string& q) { return std::ranges::find(e->admin, q) != e->admin.end(); }));
}

PlaceResolution resolve_place_note(const Gazetteer& gazetteer, std::string_view text) {
  const auto match = match_place_text(gazetteer, text, true);
  if (!match) return PlaceNotFound{};
  std::vector<std::string> notes = place_candidates(gazetteer, *match, text);
  // Filtered after narrowing, so a better-scoring id that is not a place note can leave fewer
  // notes than the name has.
  std::erase_if(notes, [](const std::string& id) { return !is_place_note_id(id); });
  if (notes.empty()) return PlaceNotFound{};
  if (notes.size() == 1) return PlaceUnique{std::move(notes.front())};
  return PlaceAmbiguous{std::move(notes)};
}

const PlaceCoord* find_place_coord(const Gazetteer& gazetteer, std::string_view text) {
  const PlaceResolution resolved = resolve_place_note(gazetteer, text);
  if (const auto* unique = std::get_if<PlaceUnique>(&resolved)) return coord_of(gazetteer, unique->id);
  if (std::holds_alternative<PlaceAmbiguous>(resolved)) return nullptr;
  // When no note was found, a looser match is tried. place_candidates returns at least one id on
  // every path, so front() always has an element.
  const auto match = match_place_text(gazetteer, text, false);
  if (!match) return nullptr;
  return coord_of(gazetteer, place_candidates(gazetteer, *match, text).front());
}

}  // namespace zr::places
