#include "vault/loader.h"

#include <fmt/format.h>
#include <tbb/combinable.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>

#include "vault/collate.h"
#include "vault/counters.h"
#include "vault/families.h"
#include "vault/links.h"
#include "vault/person_pass.h"
#include "vault/sources.h"

namespace zr::vault {

std::string describe_load_error(const LoadError& error) {
  if (const auto* io = std::get_if<IoLoadError>(&error)) return fmt::format("IO error: {}", platform::describe(io->error));
  return fmt::format("YAML error: {}", std::get<YamlLoadError>(error).message);
}

std::expected<Tree, LoadError> load_vault(const std::filesystem::path& vault,
                                          std::vector<notes::PlaceNote>* place_notes, LoadOptions options,
                                          std::vector<platform::FileId>* note_files) {
  auto pass = parse_person_notes(vault, options);
  if (!pass) return std::unexpected(std::move(pass).error());

  PersonSide side = collate_persons(std::move(pass->outcomes));
  // The sources first: while family forming holds each record, it points
  // the record's citations at them and takes the identity numbers the record
  // uses, for the counters, so no further walk over the records is needed.
  SourceSide sources = load_source_notes(std::move(pass->sources), side.note_paths_by_id, side.relocated_notes);
  tbb::combinable<IdMaxima> partial;
  const FormingVisitor visit{
      [&](Person& p, bool names_someone) {
        resolve_person_citations(p, sources);
        // An event of a person who names someone may yet go as a shared
        // copy: such a person's numbers are taken after the search.
        if (!names_someone) partial.local().add_person(p);
      },
      [&](Family& f) {
        resolve_family_citations(f, sources);
        partial.local().add_family(f);
      }};
  IdMap<Family> families;
  std::vector<PersonEntry*> naming = form_families(side.person_links, families, side.person_ids_by_stem, visit);
  // Beside the search for shared events: the spent links freed, the research
  // notes registered (they touch no person).
  ResearchSide research;
  tbb::parallel_invoke(
      [&] {
        tbb::parallel_for(std::size_t{0}, side.person_links.size(),
                          [&](std::size_t i) { side.person_links[i].links = {}; });
        std::vector<LinkedNote>().swap(side.person_links);
      },
      [&] {
        remove_shared_event_copies(side.persons, naming);
        tbb::parallel_for(std::size_t{0}, naming.size(),
                          [&](std::size_t i) { partial.local().add_person(naming[i]->second); });
      },
      [&] {
        research = load_research_notes(std::move(pass->research), side.person_ids_by_stem, sources,
                                       side.note_paths_by_id, side.relocated_notes);
      });
  IdMaxima maxima;
  partial.combine_each([&](const IdMaxima& part) { maxima.add(part); });
  for (const auto& [id, s] : sources.sources) maxima.add_source(id);
  for (const auto& [id, r] : research.research_notes) maxima.add_research(id, r);
  Tree tree = tree_default();
  tree.persons = std::move(side.persons);
  tree.families = std::move(families);
  tree.sources = std::move(sources.sources);
  tree.source_mtimes = std::move(sources.source_mtimes);
  tree.person_mtimes = std::move(side.person_mtimes);
  tree.research_notes = std::move(research.research_notes);
  tree.research_mtimes = std::move(research.research_mtimes);
  tree.person_note_names = std::move(side.person_note_names);
  tree.source_note_names = std::move(sources.source_note_names);
  tree.research_note_names = std::move(research.research_note_names);
  tree.relocated_notes = std::move(side.relocated_notes);
  tree.unreadable_notes = std::move(side.unreadable_notes);
  // The duplicates are collected beside the counters, which do not read them.
  tbb::parallel_invoke(
      [&] {
        tree.duplicate_identities = collect_duplicate_identities(tree.persons, std::move(side.person_note_paths),
                                                                 std::move(side.note_paths_by_id));
      },
      [&] { sync_counters(vault, maxima, tree.unreadable_notes, pass->place_folder_notes); });
  if (place_notes) *place_notes = std::move(pass->places);
  if (note_files) *note_files = std::move(pass->note_files);
  tree.root = vault;
  return tree;
}

}  // namespace zr::vault
