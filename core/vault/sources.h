#pragma once
// Source notes of "Sources" and research notes of "Research": their records,
// and citations, research people and search findings pointed at identities.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/tree.h"
#include "vault/collate.h"
#include "vault/families.h"
#include "vault/note_entries.h"

namespace zr::vault {

// A text that names a source: a reference (source identity without at-signs)
// or a free text, made a reference when it names a source note. True when found.
bool resolve_source_reference(CitationSource& source, const IdMap<Source>& sources, const StemMap& source_ids_by_stem);

struct SourceSide {
  IdMap<Source> sources;
  IdMap<ModificationTime> source_mtimes;
  IdMap<std::string> source_note_names;
  StemMap source_ids_by_stem;
};

// Registers the source notes of "Sources" (in path order).
SourceSide load_source_notes(std::vector<SourceNoteEntry> entries, NotePathsById& note_paths_by_id,
                             IdMap<std::string>& relocated_notes);
// Points every citation of every person and family at source identities,
// spread over the pool.
void cite_sources(IdMap<Person>& persons, IdMap<Family>& families, const SourceSide& sources);

struct ResearchSide {
  IdMap<ResearchNote> research_notes;
  IdMap<ModificationTime> research_mtimes;
  IdMap<std::string> research_note_names;
};

// Registers the research notes of "Research" (in path order), their people
// and findings pointed at identities.
ResearchSide load_research_notes(std::vector<ResearchNoteEntry> entries, const PersonStemMap& person_ids_by_stem,
                                 const SourceSide& sources, NotePathsById& note_paths_by_id,
                                 IdMap<std::string>& relocated_notes);

}  // namespace zr::vault
