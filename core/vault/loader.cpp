#include "vault/loader.h"

#include <fmt/format.h>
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
                                          std::vector<notes::PlaceNote>* place_notes) {
  auto pass = walk_and_parse_person_notes(vault);
  if (!pass) return std::unexpected(std::move(pass).error());

  PersonSide side = collate_persons(std::move(pass->outcomes));
  IdMap<Family> families;
  form_families(side.persons, families, side.person_links, side.person_ids_by_stem);
  // The spent links are freed while the persons are finished; neither side
  // touches the other's data.
  tbb::parallel_invoke([&] { side.person_links.clear(); },
                       [&] { finish_persons(side.persons, families, side.person_ids_by_stem); });

  SourceSide sources = load_source_notes(std::move(pass->sources), side.persons, families, side.note_paths_by_id,
                                         side.relocated_notes);
  ResearchSide research = load_research_notes(std::move(pass->research), side.person_ids_by_stem, sources,
                                              side.note_paths_by_id, side.relocated_notes);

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
  tree.duplicate_identities = collect_duplicate_identities(std::move(side.note_paths_by_id));
  sync_counters(vault, tree, pass->place_folder_notes);
  if (place_notes) *place_notes = std::move(pass->places);
  tree.root = vault;
  return tree;
}

}  // namespace zr::vault
