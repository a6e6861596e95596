#pragma once
// counters.toml: the highest number taken per identity kind, raised (never
// lowered) to the numbers in use and rewritten atomically.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include <toml++/toml.h>

#include "model/tree.h"
#include "platform/open_folder.h"
#include "platform/platform.h"

namespace zr::vault {

struct Counters {
  std::uint64_t person = 0;
  std::uint64_t source = 0;
  std::uint64_t research = 0;
  std::uint64_t place = 0;
  std::uint32_t format_version = 0;
  toml::table extra;  // every other top-level key, kept for the rewrite
  friend bool operator==(const Counters&, const Counters&) = default;
};

// The counters as read. `file_kept` is set when counters.toml exists but
// cannot be read or parsed: it must then be left alone, since rewriting it
// from defaults would lower counters and drop keys others keep there.
struct CountersRead {
  Counters counters;
  bool file_kept = false;
};
// `root` is the vault's folder, held open.
CountersRead load_counters(const platform::OpenFolder& root);

// The counters a file's text holds; none when it is no TOML, nests too deep,
// or a counter or format_version has the wrong type or range.
std::optional<Counters> parse_counters(std::string_view text);

// The file's text: the four counters, format_version when not 0, then the
// kept keys. Fails for a counter beyond the TOML integer range, and for a
// text that would not read back as exactly these counters.
std::expected<std::string, platform::OsError> counters_text(const Counters& counters);

// Writes counters.toml whole through a temporary file moved over its entry
// in the vault's folder `root`, held open (a link there is replaced, nothing
// it points to changes; a file's permissions are kept).
// Another program may write the file meanwhile: just before the move the file
// is read again, and when it holds a higher counter or other keys, the text
// is made again from the larger of each counter and the file's own keys and
// written again. A file that has become invalid is left as it is, and so is
// one that already holds every counter as high.
std::expected<void, platform::OsError> save_counters(const Counters& counters, const platform::OpenFolder& root);

// The number of an identity of the letter's kind ("I12", "@I12@"); none otherwise.
std::optional<std::uint64_t> parse_prefixed_id_number(char letter, std::string_view text);

// The highest identity number of each kind that records use (0 for none).
struct IdMaxima {
  std::uint64_t person = 0;
  std::uint64_t source = 0;
  std::uint64_t research = 0;
  std::uint64_t place = 0;

  // The person's identity, relation persons, `with` entries of its own
  // events, citations, places and unresolved links.
  void add_person(const Person& p);
  // Citations of the family and of its events, places and `with` entries.
  void add_family(const Family& f);
  void add_source(std::string_view id);
  void add_research(std::string_view id, const ResearchNote& r);
  void add(const IdMaxima& other);
};

// The maxima over every record of the tree.
IdMaxima tree_maxima(const Tree& tree);

// The counters step of a load: each counter raised to the highest number of
// its kind that the tree's records, its unreadable notes' file names and the
// notes below the vault's "Places" (`place_note_paths`) use. Never fails,
// writes only when raised.
void sync_counters(const platform::OpenFolder& root, const Tree& tree,
                   std::span<const std::filesystem::path> place_note_paths = {});

}  // namespace zr::vault
