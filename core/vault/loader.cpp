/*
 * Loads a vault as a fixed chain of steps: walk the markdown files, parse every note, sort out and
 * collate the person notes, form families, finish the links, load source notes and resolve
 * citations, load research notes, then move the filled maps into a Tree and add duplicate
 * identities and counters. Each step runs through `timed`, so a sink given in the options hears
 * each step's name and duration. Later steps take the earlier results by reference or by move, so
 * the order of the calls is set by what each one reads.
 */
#include "vault/loader.h"

#include <chrono>
#include <utility>

#include <fmt/format.h>

#include "vault/collate.h"
#include "vault/counters.h"
#include "vault/families.h"
#include "vault/links.h"
#include "vault/parse_notes.h"
#include "vault/research.h"
#include "vault/sources.h"
#include "vault/walk.h"

namespace zr::vault {
namespace {

// Runs one step of the load and tells the sink, when there is one, how long
// it took.
template <class Step>
decltype(auto) timed(const LoadOptions& options, std::string_view name, Step&& step) {
  // Without a sink the step runs directly and no clock is read.
  if (options.step_times == nullptr) return std::forward<Step>(step)();
  // The clock is a local object whose destructor reports the time, so the sink hears the duration
  // after the step's result is built, and also when the step leaves by an exception.
  struct Clock {
    const StepTimeSink& sink;
    std::string_view name;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    ~Clock() { sink(name, std::chrono::steady_clock::now() - start); }
  } clock{*options.step_times, name};
  // decltype(auto) keeps the step's own result type, so void steps and steps that return a value
  // both pass through.
  return std::forward<Step>(step)();
}

// The tree made of the maps the steps filled, moved in.
Tree assemble_tree(const std::filesystem::path& vault, PersonSide& side, SourceSide& sources, IdMap<Family>& families,
                   ResearchSide& research) {
  // Starts from the tree's defaults; fields not set here keep them until later steps such as
  // collect_duplicate_identities fill them.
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
  tree.root = vault;
  return tree;
}

}  // namespace

// Any alternative other than an I/O error is read as the YAML one, the only other type the variant
// holds.
std::string describe_load_error(const LoadError& error) {
  if (const auto* io = std::get_if<IoLoadError>(&error))
    return fmt::format("IO error: {}", platform::describe(io->error));
  return fmt::format("YAML error: {}", std::get<YamlLoadError>(error).message);
}

std::expected<LoadedVault, LoadError> load_vault(const platform::OpenFolder& folder, const std::filesystem::path& vault,
                                                 LoadOptions options) {
  // The steps in their order, one after another, each timed under the name
  // of the function it runs; only the walk and the note pass can end a load.
  std::vector<std::string> paths;
  std::vector<platform::FileId> folders;
  // A strict walk in path order; `folders` collects the identity of each folder walked, for
  // LoadedVault::folders.
  auto walked = timed(options, "walk_markdown_files", [&] {
    return walk_markdown_files(folder, vault, WalkMode::Strict, paths, WalkOrder::Path, &folders);
  });
  if (!walked) return std::unexpected(IoLoadError{std::move(walked).error()});
  // `paths` is moved into the parse and is not read again here.
  auto notes = timed(options, "parse_notes", [&] { return parse_notes(folder, vault, std::move(paths), options); });
  if (!notes) return std::unexpected(std::move(notes).error());
  PersonNotes person_notes =
      timed(options, "split_person_outcomes", [&] { return split_person_outcomes(std::move(notes->outcomes)); });
  PersonSide side = timed(options, "collate_persons", [&] { return collate_persons(std::move(person_notes)); });
  // Starts empty; form_families fills it from the person links moved out of `side`.
  IdMap<Family> families;
  timed(options, "form_families",
        [&] { form_families(std::move(side.person_links), families, side.person_ids_by_stem); });
  // Before the sources: the copies of a shared event are compared with their
  // citations as written.
  timed(options, "finish_links", [&] { finish_links(side.persons, families, side.person_ids_by_stem); });
  SourceSide sources = timed(options, "load_source_notes", [&] {
    return load_source_notes(std::move(notes->sources), side.note_paths_by_id, side.relocated_notes);
  });
  // Needs both the person and family maps and the loaded sources, so it runs after both.
  timed(options, "resolve_source_citations", [&] { resolve_source_citations(side.persons, families, sources); });
  ResearchSide research = timed(options, "load_research_notes", [&] {
    return load_research_notes(std::move(notes->research), side.person_ids_by_stem, sources, side.note_paths_by_id,
                               side.relocated_notes);
  });
  // Moves the maps out of side, sources, families and research; what `side` still holds afterwards
  // (note paths, paths by identity) is used only by the step below.
  LoadedVault loaded{
      timed(options, "assemble_tree", [&] { return assemble_tree(vault, side, sources, families, research); }),
      std::move(notes->places), std::move(notes->note_files), std::move(folders)};
  Tree& tree = loaded.tree;
  timed(options, "collect_duplicate_identities", [&] {
    tree.duplicate_identities =
        collect_duplicate_identities(tree.persons, std::move(side.person_note_paths), std::move(side.note_paths_by_id));
  });
  // Gets the held folder and the paths of the notes in "Places" that the parse kept.
  timed(options, "sync_counters", [&] { sync_counters(folder, tree, notes->place_folder_notes); });
  return loaded;
}

// A folder that cannot be opened gives an IoLoadError, just like a failed walk.
std::expected<LoadedVault, LoadError> load_vault(const std::filesystem::path& vault, LoadOptions options) {
  auto folder = platform::OpenFolder::open(vault);
  if (!folder) return std::unexpected(IoLoadError{std::move(folder).error()});
  return load_vault(*folder, vault, options);
}

}  // namespace zr::vault
