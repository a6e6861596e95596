#pragma once
// Person collation and the rules around notes that declare one identity:
// canonical-last order, relocated notes and duplicate identities.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/tree.h"
#include "vault/names.h"
#include "vault/parse_notes.h"
#include "vault/working_data.h"

namespace zr::vault {

// Identity -> relative paths of every note that declares it.
using NotePathsById = IdMap<std::vector<std::string>>;

// The identity and relative path of each person note, in collation order:
// the identity as the entry of the persons' map that holds it, the paths
// end to end in one text. Kept as lists: a map of every identity would be
// made only to find the few that several notes declare.
struct PersonNotePaths {
  std::vector<PersonEntry*> persons;
  std::string paths;
  std::vector<std::size_t> path_ends;  // where each note's path ends in `paths`

  std::string_view path(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : path_ends[i - 1];
    return std::string_view(paths).substr(begin, path_ends[i] - begin);
  }
};

// What the person collation leaves for the later steps of a load.
struct PersonSide {
  IdMap<Person> persons;
  IdMap<std::string> person_note_names;
  IdMap<ModificationTime> person_mtimes;
  IdMap<std::string> relocated_notes;
  std::vector<UnreadableNote> unreadable_notes;
  PersonNotePaths person_note_paths;
  NotePathsById note_paths_by_id;  // of the notes of other kinds, filled by their loading
  PersonStemMap person_ids_by_stem;
  std::vector<LinkedNote> person_links;  // one per identity
};

// The person notes of the note pass in collation order, canonical notes
// last (so their records win), with the ends of their relative paths put
// end to end; and the unreadable notes in path order.
struct PersonNotes {
  std::vector<std::unique_ptr<PersonNote>> entries;
  std::vector<char> canonical;  // per entry: named after its identity
  std::vector<std::size_t> path_ends;
  std::vector<UnreadableNote> unreadable_notes;
};

// Splits the outcomes of the note pass, in path order, into the person notes
// and the unreadable notes. A person note outside the vault is dropped.
PersonNotes split_person_outcomes(std::vector<NoteOutcome> outcomes);

// Turns the person notes into the person side of the tree.
PersonSide collate_persons(PersonNotes notes);

// The folders where the notes of each kind are expected.
inline constexpr std::string_view kPersonsFolder = "Persons";
inline constexpr std::string_view kSourcesFolder = "Sources";
inline constexpr std::string_view kResearchFolder = "Research";

// Whether a note named after its identity (`stem` is the identity's
// expected stem) lies elsewhere than "{kind_folder}/{stem}.md", in no folder
// that the walk skips: then its identity's entry of the relocated notes
// points at it.
bool lies_relocated(std::string_view kind_folder, std::string_view stem, std::string_view relative_path);
// Sets the identity's entry to the note's path when the note is named after
// its identity and lies relocated; clears it otherwise.
void record_relocated_note(IdMap<std::string>& relocated, std::string_view kind_folder, const std::string& identity,
                           std::string_view stem, std::string relative_path);

// Stable: entries named after their identity go last, so their records win.
template <class Entry, class IdOf, class StemOf>
void sort_canonical_last(std::vector<Entry>& entries, IdOf id_of, StemOf stem_of);
// The same for the entries of a kind folder (source or research notes).
template <class Entry>
void sort_kind_notes_canonical_last(std::vector<Entry>& entries) {
  sort_canonical_last(
      entries, [](const Entry& e) -> const std::string& { return e.record.id; },
      [](const Entry& e) -> const std::string& { return e.file_stem; });
}

// The identities that two or more notes declare, their paths in byte order:
// among the person notes (`persons` holds one entry per identity they
// declare, those `person_notes` points at) and the notes of other kinds.
IdMap<std::vector<std::string>> collect_duplicate_identities(const IdMap<Person>& persons, PersonNotePaths person_notes,
                                                             NotePathsById note_paths_by_id);

// ---------------------------------------------------------------------------

template <class Entry, class IdOf, class StemOf>
void sort_canonical_last(std::vector<Entry>& entries, IdOf id_of, StemOf stem_of) {
  if (entries.size() < 2) return;
  std::vector<char> canonical(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    canonical[i] = stem_of(entries[i]) == note_file_stem_for_id(id_of(entries[i]));
  }
  std::vector<Entry> sorted;
  sorted.reserve(entries.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (canonical[i] == pass) sorted.push_back(std::move(entries[i]));
    }
  }
  entries = std::move(sorted);
}

}  // namespace zr::vault
