#pragma once
// Source and research note records as read from one note, before they are
// registered under their identities.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "model/tree.h"
#include "notes/place.h"
#include "yaml/document.h"

namespace zr::vault {

struct SourceNoteEntry {
  std::string file_stem;
  std::string path;  // relative to the vault
  Source record;
  std::optional<ModificationTime> mtime;
};

struct ResearchNoteEntry {
  std::string file_stem;
  std::string path;
  ResearchNote record;
  std::optional<ModificationTime> mtime;
};

// What the person pass keeps of a note in a kind folder, read as that
// folder's kind: a source note of "Sources", a research note of "Research",
// a place note of "Places".
struct KindFolderNote {
  std::optional<SourceNoteEntry> source;
  std::optional<ResearchNoteEntry> research;
  std::optional<notes::PlaceNote> place;
};

// The record of a note of kind source or research from its parsed front
// matter (`path` left empty: the caller makes it relative); none when the
// front matter does not read as the kind's record.
std::optional<SourceNoteEntry> source_entry_of(const std::filesystem::path& note, std::string_view text,
                                               const yaml::Document& doc, std::optional<ModificationTime> mtime);
std::optional<ResearchNoteEntry> research_entry_of(const std::filesystem::path& note, std::string_view text,
                                                   const yaml::Document& doc, std::optional<ModificationTime> mtime);

}  // namespace zr::vault
