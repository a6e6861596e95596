/*
 * Turns research entries into the maps of a ResearchSide, in the order
 * sort_kind_notes_canonical_last gives. For a repeated identity, the entry registered last wins in
 * each map, while note_paths_by_id keeps every path of it.
 */
#include "vault/research.h"

#include <utility>

namespace zr::vault {
namespace {

// One research entry into the maps, its people and findings pointed at
// identities; a later entry of an identity replaces an earlier one.
void register_research_note(ResearchNoteEntry e, ResearchSide& side, const PersonStemMap& person_ids_by_stem,
                            const SourceSide& sources, NotePathsById& note_paths_by_id,
                            IdMap<std::string>& relocated_notes) {
  // Copied because the record and the path are moved out below.
  const std::string id = e.record.id;
  note_paths_by_id[id].push_back(e.path);
  record_relocated_note(relocated_notes, kResearchFolder, id, e.file_stem, std::move(e.path));
  side.research_note_names.insert_or_assign(id, e.file_stem);
  for (std::string& person : e.record.people) {
    // A person name found among the person notes' stems becomes the key the stem leads to; a name
    // not found is kept as written.
    if (auto it = person_ids_by_stem.find(person); it != person_ids_by_stem.end()) person = it->second->first;
  }
  for (ResearchSearch& s : e.record.searches) {
    resolve_source_reference(s.found, sources.sources, sources.source_ids_by_stem);
  }
  // A note without a modification time leaves any earlier time of its identity in place.
  if (e.mtime) side.research_mtimes.insert_or_assign(id, *e.mtime);
  side.research_notes.insert_or_assign(id, std::move(e.record));
}

}  // namespace

ResearchSide load_research_notes(std::vector<ResearchNoteEntry> entries, const PersonStemMap& person_ids_by_stem,
                                 const SourceSide& sources, NotePathsById& note_paths_by_id,
                                 IdMap<std::string>& relocated_notes) {
  ResearchSide side;
  sort_kind_notes_canonical_last(entries);
  for (ResearchNoteEntry& e : entries) {
    register_research_note(std::move(e), side, person_ids_by_stem, sources, note_paths_by_id, relocated_notes);
  }
  return side;
}

}  // namespace zr::vault
