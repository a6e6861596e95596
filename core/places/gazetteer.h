#pragma once
// The place index of one vault, built from places.json and the place notes
// once per command and only read afterwards.
#include <compare>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "notes/place.h"
#include "places/place_index.h"
#include "platform/open_folder.h"

namespace zr::places {

// The place an alias key stands for, and the alias as written (trimmed).
struct AliasTarget {
  std::string id;
  std::string alias;
  friend bool operator==(const AliasTarget&, const AliasTarget&) = default;
};

struct Gazetteer {
  std::filesystem::path vault;
  PlaceEntries entries;  // place id -> entry
  // Name key -> the ids known under that name: no id twice, in
  // compare_place_ids order. Never an empty key.
  TextMap<std::vector<std::string>> by_name;
  TextMap<AliasTarget> by_alias;  // alias key -> its one place
  // The length of the longest key of either map: a longer text names nothing.
  std::size_t longest_key = 0;
};

// The order of place ids: "L" and ASCII digits whose number fits 64 bits
// first, by that number; every other id after them; ties by the bytes of the
// whole id. Digit runs of any length are compared without overflow.
std::strong_ordering compare_place_ids(std::string_view a, std::string_view b);

// Adds `id` to the by_name list of `key` (created when missing), keeping the
// list free of repeats and in compare_place_ids order.
void index_place_name(Gazetteer& gazetteer, std::string_view key, std::string_view id);

// Place notes in entry order: stable, the canonical ones (a non-empty `id`
// equal to the file stem) after all others.
std::vector<const notes::PlaceNote*> sort_place_notes(std::span<const notes::PlaceNote> notes);

// The index of the places.json of the vault folder `folder`, held open,
// whose path as written is `vault`, alone (passed over as load_gazetteer
// does): it needs none of the notes, so it can be built while they load.
Gazetteer load_gazetteer_file(const platform::OpenFolder& folder, const std::filesystem::path& vault);

// Enters the accepted place notes, given in path order, into an index of the
// file: a note overrides the file and earlier notes for the same id.
void add_place_notes(Gazetteer& gazetteer, std::span<const notes::PlaceNote> notes);

// Builds the index of `vault`: the entries of its places.json (passed over
// without a word when missing, unreadable, not UTF-8 or refused), then the
// accepted place notes found below its Places folder, given in path order.
// A note overrides the file and earlier notes for the same id. Never fails.
// The file is read from `folder`, the vault folder held open.
Gazetteer load_gazetteer(const platform::OpenFolder& folder, const std::filesystem::path& vault,
                         std::span<const notes::PlaceNote> notes);
// The same for the folder `vault` names, opened first (none: no file).
Gazetteer load_gazetteer(const std::filesystem::path& vault, std::span<const notes::PlaceNote> notes);

}  // namespace zr::places
