#pragma once
// Research notes of "Research": their records under their identities, with
// their people and search findings pointed at identities.
#include <string>
#include <vector>

#include "model/tree.h"
#include "vault/collate.h"
#include "vault/note_entries.h"
#include "vault/sources.h"
#include "vault/working_data.h"

namespace zr::vault {

struct ResearchSide {
  IdMap<ResearchNote> research_notes;
  IdMap<ModificationTime> research_mtimes;
  IdMap<std::string> research_note_names;
};

// Registers the research notes of "Research" (in path order), canonical
// notes last; people through the person notes' stems, findings through the
// sources.
ResearchSide load_research_notes(std::vector<ResearchNoteEntry> entries, const PersonStemMap& person_ids_by_stem,
                                 const SourceSide& sources, NotePathsById& note_paths_by_id,
                                 IdMap<std::string>& relocated_notes);

}  // namespace zr::vault
