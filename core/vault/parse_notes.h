#pragma once
// The note pass: every note of the vault read and parsed on the thread
// pool, one whole note per task, outcomes kept in path order.
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/model.h"
#include "model/tree.h"
#include "person/builder.h"
#include "vault/load_error.h"
#include "vault/load_options.h"
#include "vault/note_entries.h"
#include "vault/walk.h"
#include "vault/working_data.h"
#include "yaml/error.h"

namespace zr::vault {

// Everything the pass learns from one person note. The person and its links
// are held as map nodes keyed by identity, made on the worker, so collation
// links them into its maps without copying or allocating.
struct PersonNote {
  std::string file_stem;
  std::optional<std::string> path;  // relative to the vault; none outside it
  IdMap<Person>::node_type record;
  IdMap<NoteLinks>::node_type links;
  std::optional<ModificationTime> mtime;

  const std::string& id() const { return record.key(); }
  Person& person() { return record.mapped(); }
};

struct Skipped {};

// The result of one note: unreadable front matter, a person, nothing to do,
// or a file that cannot be read (which ends the load).
using NoteOutcome = std::variant<UnreadableNote, std::unique_ptr<PersonNote>, Skipped, LoadError>;

// A note's outcome, with the record of a note of a kind folder met on the way
// (so every note is read and parsed once, by this pass).
struct ParsedNote {
  NoteOutcome outcome;
  std::unique_ptr<KindFolderNote> kind_note;
};
// `path` is a note a walk of the folder `held` (named `root`) yielded, read
// from `held`; `folder` is where it lies below `root` (see note_folder_of).
// An unreadable note's path is made relative to `root` when it lies below
// it. `file`, when given, receives the identity of the note file read.
ParsedNote parse_note(const platform::OpenFolder& held, const std::filesystem::path& root,
                      const std::filesystem::path& path, NoteFolder folder, LoadOptions options = {},
                      platform::FileId* file = nullptr);

struct ParsedNotes {
  std::vector<NoteOutcome> outcomes;  // one per path, in the order given
  // The notes of the kind folders that read as their folder's kind, each
  // list in the order of the paths.
  std::vector<SourceNoteEntry> sources;
  std::vector<ResearchNoteEntry> research;
  std::vector<notes::PlaceNote> places;
  // Every note of the "Places" folder, whatever it reads as, in path order.
  std::vector<std::filesystem::path> place_folder_notes;
  // The identity of every note file read, in no particular order.
  std::vector<platform::FileId> note_files;
};

// Reads and parses every note of `paths` (a walk of the folder `held`,
// named `root`, in path order) on the thread pool, one whole note per task:
// notes of every kind, so each is read once. The first read failure when a
// note file cannot be read.
std::expected<ParsedNotes, LoadError> parse_notes(const platform::OpenFolder& held, const std::filesystem::path& root,
                                                  std::vector<std::string> paths, LoadOptions options = {});

// The record of a note whose front matter failed: the path with "/"
// separators, the file line of the error, the error's text.
UnreadableNote make_unreadable_note(const std::filesystem::path& path, std::string_view front_matter,
                                    const yaml::Error& error);

// The text of the note file `path` (as the walk gave it, `below` reaching
// it from the folder `held`) into `text` (its storage reused), and its
// modification time and identity when asked; not UTF-8, not a regular file
// or not readable fails.
std::expected<void, platform::OsError> read_note_text(const platform::OpenFolder& held, const char* below,
                                                      const std::filesystem::path& path, std::string& text,
                                                      std::optional<ModificationTime>* mtime = nullptr,
                                                      platform::FileId* id = nullptr);

}  // namespace zr::vault
