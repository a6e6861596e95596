#pragma once
// Source notes of "Sources": their records under their identities, and the
// citations of persons and families pointed at those identities.
#include <string>
#include <vector>

#include "model/tree.h"
#include "vault/collate.h"
#include "vault/note_entries.h"
#include "vault/working_data.h"

namespace zr::vault {

struct SourceSide {
  IdMap<Source> sources;
  IdMap<ModificationTime> source_mtimes;
  IdMap<std::string> source_note_names;
  StemMap source_ids_by_stem;
};

// Registers the source notes of "Sources" (in path order), canonical notes
// last.
SourceSide load_source_notes(std::vector<SourceNoteEntry> entries, NotePathsById& note_paths_by_id,
                             IdMap<std::string>& relocated_notes);

// A text that names a source: a reference (source identity without at-signs)
// or a free text, made a reference when it names a source note. True when found.
bool resolve_source_reference(CitationSource& source, const IdMap<Source>& sources, const StemMap& source_ids_by_stem);
// The same for what a logged search found; nothing stays nothing.
bool resolve_source_reference(SearchFound& found, const IdMap<Source>& sources, const StemMap& source_ids_by_stem);

// Points every citation of every person and family at source identities;
// a citation found loses its link label.
void resolve_source_citations(IdMap<Person>& persons, IdMap<Family>& families, const SourceSide& sources);

}  // namespace zr::vault
