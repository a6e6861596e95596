#pragma once
// Place notes for the place index tests, made from front-matter texts, and
// an index built from them.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "notes/place.h"
#include "places/gazetteer.h"
#include "text/text.h"

namespace zr::places::test_support {

// The accepted note `stem`.md with front matter `yaml`.
inline notes::PlaceNote place_note(std::string_view stem, std::string_view yaml) {
  auto fm = notes::read_place_frontmatter(yaml);
  EXPECT_TRUE(fm.has_value()) << yaml << "\n -> " << (fm ? "" : fm.error().text());
  return notes::PlaceNote{std::string(stem), fm ? std::move(*fm) : notes::PlaceFrontmatter{}};
}

// An index of notes alone (no places.json in a folder that does not exist).
inline Gazetteer index_of(const std::vector<notes::PlaceNote>& notes) {
  return load_gazetteer("/nonexistent-zr-vault", notes);
}

// An index of the given entries; `by_name` and `by_alias` as the loader
// builds them from names and from the aliases of notes.
inline Gazetteer index_of_entries(std::initializer_list<std::pair<std::string, GazetteerEntry>> entries) {
  Gazetteer g;
  for (const auto& [id, e] : entries) {
    g.entries.insert_or_assign(id, e);
    index_place_name(g, text::name_key(e.raw_first_seen), id);
  }
  return g;
}

}  // namespace zr::places::test_support
