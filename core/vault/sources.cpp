/*
 * Registers source notes under their identities and points citation texts and search findings at
 * them. load_source_notes builds the SourceSide, whose sources map and stem map
 * resolve_source_reference then reads. resolve_source_citations runs this over every person and
 * family in parallel, so the SourceSide must be complete before it and is only read during it.
 */
#include "vault/sources.h"

#include <fmt/format.h>
#include <tbb/parallel_invoke.h>

#include "model/fact_walk.h"
#include "parallel/map_walk.h"
#include "text/text.h"
#include "text/wiki.h"

namespace zr::vault {
namespace {

// Resolves a reference or a free text in place (a std::string or a
// SharedText); true when it names a source.
template <class Text>
bool resolve_text(bool& is_reference, Text& s, const IdMap<Source>& sources, const StemMap& ids_by_stem) {
  const std::string_view written = static_cast<const std::string&>(s);
  if (is_reference) {
    // The key is made in a buffer of the worker's own, kept between calls.
    thread_local std::string key;
    // A reference "S1" is looked up as "@S1@". If no source has that key, it is tried as a note
    // stem, and a match turns the text into that identity without its at-signs.
    key.assign(1, '@').append(written).push_back('@');
    if (sources.contains(key)) return true;
    if (auto it = ids_by_stem.find(written); it != ids_by_stem.end()) {
      s = text::strip_xref_ats(it->second);
      return true;
    }
    return false;
  }
  // Free text is taken as a wiki link and only its target is looked up by stem. A match rewrites
  // the text and makes it a reference; otherwise it stays free text and false is returned.
  auto it = ids_by_stem.find(text::parse_wiki_link(written).target);
  if (it == ids_by_stem.end()) return false;
  s = text::strip_xref_ats(it->second);
  is_reference = true;
  return true;
}

void resolve_citations(std::vector<Citation>& citations, const IdMap<Source>& sources, const StemMap& ids_by_stem) {
  for (Citation& c : citations) {
    // A citation that names no source keeps its label.
    if (resolve_source_reference(c.source, sources, ids_by_stem)) c.label.reset();
  }
}

// One source entry into the maps; a later entry of an identity replaces an earlier one.
void register_source_note(SourceNoteEntry e, SourceSide& side, NotePathsById& note_paths_by_id,
                          IdMap<std::string>& relocated_notes) {
  // A blank identity is made from the stem: stem "Census" gives "@S_Census@".
  if (text::is_blank(e.record.id)) e.record.id = fmt::format("@S_{}@", e.file_stem);
  const std::string id = e.record.id;
  note_paths_by_id[id].push_back(e.path);
  record_relocated_note(relocated_notes, kSourcesFolder, id, e.file_stem, std::move(e.path));
  if (e.mtime) side.source_mtimes.insert_or_assign(id, *e.mtime);
  side.source_note_names.insert_or_assign(id, e.file_stem);
  // The stem map follows the same last-wins rule: a later entry with the same stem points it at
  // its own identity.
  side.source_ids_by_stem.insert_or_assign(std::move(e.file_stem), id);
  side.sources.insert_or_assign(id, std::move(e.record));
}

// Every citation of a person or a family.
template <class Record>
void resolve_record_citations(Record& r, const SourceSide& sources) {
  for_each_citation_list(r, [&](std::vector<Citation>& citations) {
    resolve_citations(citations, sources.sources, sources.source_ids_by_stem);
  });
}

}  // namespace

bool resolve_source_reference(CitationSource& source, const IdMap<Source>& sources, const StemMap& source_ids_by_stem) {
  bool is_reference = source.is_reference();
  bool found = resolve_text(is_reference, source.text, sources, source_ids_by_stem);
  // The kind is written back from is_reference, which resolve_text may have switched from free
  // text to reference.
  source.kind = is_reference ? CitationSource::Kind::Reference : CitationSource::Kind::FreeText;
  return found;
}

bool resolve_source_reference(SearchFound& found, const IdMap<Source>& sources, const StemMap& source_ids_by_stem) {
  if (found.kind == SearchFound::Kind::Nothing) return false;
  bool is_reference = found.kind == SearchFound::Kind::SourceRef;
  bool named = resolve_text(is_reference, found.text, sources, source_ids_by_stem);
  found.kind = is_reference ? SearchFound::Kind::SourceRef : SearchFound::Kind::Text;
  return named;
}

SourceSide load_source_notes(std::vector<SourceNoteEntry> entries, NotePathsById& note_paths_by_id,
                             IdMap<std::string>& relocated_notes) {
  SourceSide side;
  sort_kind_notes_canonical_last(entries);
  for (SourceNoteEntry& e : entries) register_source_note(std::move(e), side, note_paths_by_id, relocated_notes);
  return side;
}

void resolve_source_citations(IdMap<Person>& persons, IdMap<Family>& families, const SourceSide& sources) {
  tbb::parallel_invoke(
      [&] {
        parallel::for_each_map_entry(persons,
                                     [&](const std::string&, Person& p) { resolve_record_citations(p, sources); });
      },
      [&] {
        parallel::for_each_map_entry(families,
                                     [&](const std::string&, Family& f) { resolve_record_citations(f, sources); });
      });
}

}  // namespace zr::vault
