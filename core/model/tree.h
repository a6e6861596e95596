#pragma once
// The loaded vault. The vault loader builds it; afterwards it is shared read-only.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/model.h"

namespace zr {

// A note file's last-write time: 100-nanosecond intervals since
// 1601-01-01 00:00:00 UTC.
using ModificationTime = std::int64_t;

// How a child belongs to a family, from the parent-set key that named it.
// Ordered: a later kind wins when one child names a couple more than once.
enum class ChildKind : std::uint8_t { Birth = 0, Adopted = 1, Step = 2, Foster = 3 };
inline constexpr int kChildKindCount = static_cast<int>(ChildKind::Foster) + 1;

// A union of one or two partners with their children, formed from the
// parent sets and marriage entries of person notes.
struct Family {
  std::string id;                        // "@F{n}@"
  std::string partner_a;                 // the only partner, or the smaller identity in byte order
  std::optional<std::string> partner_b;  // the larger identity
  std::vector<std::string> children;     // in byte order
  Sparse<std::map<std::string, ChildKind, std::less<>>> child_kinds;  // only children that are not birth children
  std::vector<Event> events;
  Sparse<std::vector<Citation>> citations;
  PooledText note;
  Sparse<std::vector<std::string>> media;
  ExtraKeys extra;
  UnionKind union_kind = UnionKind::Marriage;
  friend bool operator==(const Family&, const Family&) = default;
};

// A source note.
struct Source {
  std::string id;  // "@{}@"
  std::string title;
  std::vector<std::string> aliases;
  std::optional<std::string> author;
  std::optional<std::string> publication;
  std::optional<std::string> abbreviation;
  std::optional<std::string> category;
  std::optional<std::string> repository;
  std::optional<std::string> call_number;
  std::optional<std::string> url;
  std::optional<std::string> text;
  std::optional<std::string> body;
  std::vector<std::string> media;
  ExtraKeys extra;  // without `type`
  friend bool operator==(const Source&, const Source&) = default;
};

// The kind of record a search covered.
enum class SearchKind : std::uint8_t { Birth = 0, Marriage = 1, Death = 2 };

// What a search found: a source identity without at-signs, a free text (the
// whole trimmed `found` value), or nothing.
struct SearchFound {
  enum class Kind : std::uint8_t { SourceRef = 0, Text = 1, Nothing = 2 };
  Kind kind = Kind::Nothing;
  std::string text;  // empty for Nothing

  static SearchFound source_ref(std::string id) { return {Kind::SourceRef, std::move(id)}; }
  static SearchFound free_text(std::string t) { return {Kind::Text, std::move(t)}; }
  static SearchFound nothing() { return {}; }
  friend bool operator==(const SearchFound&, const SearchFound&) = default;
};

struct ResearchSearch {
  std::optional<std::string> date;  // as written, never blank
  std::string portal;               // trimmed
  std::string place;                // trimmed
  std::vector<SearchKind> kinds;
  std::optional<std::int32_t> from;
  std::optional<std::int32_t> to;
  SearchFound found;
  std::optional<std::string> note;  // as written, never blank
  ExtraKeys extra;
  friend bool operator==(const ResearchSearch&, const ResearchSearch&) = default;
};

enum class ResearchStatus : std::uint8_t { Open = 0, Solved = 1, Abandoned = 2 };

struct ResearchLogEntry {
  std::optional<std::string> date;  // as written, never blank
  std::string text;                 // as written, never blank
  ExtraKeys extra;
  friend bool operator==(const ResearchLogEntry&, const ResearchLogEntry&) = default;
};

// A research note: one question and the work done on it.
struct ResearchNote {
  std::string id;  // `gedcom_id` as written, or "@Q_{stem}@"
  std::string title;
  std::vector<std::string> aliases;
  std::string question;
  std::vector<ResearchLogEntry> log;
  std::optional<std::string> conclusion;
  std::vector<std::string> people;  // person identities, or link targets naming no person note
  std::vector<ResearchSearch> searches;
  std::optional<std::string> body;
  ExtraKeys extra;  // without `type`
  ResearchStatus status = ResearchStatus::Open;
  friend bool operator==(const ResearchNote&, const ResearchNote&) = default;
};

// A note whose front matter cannot be read into the tree.
struct UnreadableNote {
  std::string path;                   // relative to the vault, "/" separators
  std::optional<std::uint32_t> line;  // file line where reading stopped
  std::string reason;
  friend bool operator==(const UnreadableNote&, const UnreadableNote&) = default;
};

// A plain 16-byte value; nothing fills or reads `Tree::reserved_values`.
using ReservedValue = std::array<std::uint64_t, 2>;

template <class V>
using IdMap = std::unordered_map<std::string, V>;

struct Tree {
  IdMap<Person> persons;
  IdMap<Family> families;
  IdMap<Source> sources;
  IdMap<ModificationTime> source_mtimes;
  IdMap<ModificationTime> person_mtimes;
  IdMap<ResearchNote> research_notes;
  IdMap<ModificationTime> research_mtimes;
  IdMap<ReservedValue> reserved_values;
  IdMap<std::string> person_note_names;  // identity -> note file stem
  IdMap<std::string> source_note_names;
  IdMap<std::string> research_note_names;
  std::optional<std::filesystem::path> root;             // the vault path as given
  IdMap<std::string> relocated_notes;                    // identity -> relative path
  IdMap<std::vector<std::string>> duplicate_identities;  // identity -> 2+ relative paths, byte order
  std::vector<UnreadableNote> unreadable_notes;          // by path, byte order
  friend bool operator==(const Tree&, const Tree&) = default;
};

// The empty tree: every map empty, no root.
inline Tree tree_default() { return Tree{}; }

}  // namespace zr
