#include "vault/collate.h"

#include <algorithm>

#include <fmt/format.h>
#include <tbb/parallel_invoke.h>

#include "vault/walk.h"

namespace zr::vault {
namespace {

struct PersonNoteEntry {
  std::string path;  // relative to the vault
  std::unique_ptr<PersonNote> note;
};

bool in_skipped_folder(std::string_view relative_path) {
  std::size_t last = relative_path.rfind('/');
  if (last == std::string_view::npos) return false;
  std::string_view folders = relative_path.substr(0, last);
  for (std::size_t i = 0; i <= folders.size();) {
    std::size_t j = folders.find('/', i);
    if (j == std::string_view::npos) j = folders.size();
    std::string_view name = folders.substr(i, j - i);
    if (!name.empty() && (name.starts_with('.') || name == "queries" || name == "graph")) return true;
    i = j + 1;
  }
  return false;
}

// Links a node into the map; a node whose key is present replaces its value.
template <class Map>
void insert_or_assign_node(Map& map, typename Map::node_type node) {
  auto result = map.insert(std::move(node));
  if (!result.inserted) result.position->second = std::move(result.node.mapped());
}

// Aliases that only repeat the person's expected note name go.
void prune_note_name_aliases(IdMap<Person>& persons, const std::unordered_map<std::string, std::string>& index) {
  for (auto& [id, person] : persons) {
    auto* aliases = person.aliases.get();
    if (auto name = index.find(id); aliases && name != index.end()) std::erase(*aliases, name->second);
  }
}

}  // namespace

void record_relocated_note(IdMap<std::string>& relocated, std::string_view expected_path, const std::string& identity,
                           std::string_view stem, std::string relative_path) {
  if (in_skipped_folder(relative_path) || relative_path == expected_path || stem != note_file_stem_for_id(identity)) {
    relocated.erase(identity);
    return;
  }
  relocated.insert_or_assign(identity, std::move(relative_path));
}

void record_relocated_note_for_path(IdMap<std::string>& relocated, const std::string& identity, std::string_view stem,
                                    std::string relative_path) {
  record_relocated_note(relocated, fmt::format("Research/{}.md", note_file_stem_for_id(identity)), identity, stem,
                        std::move(relative_path));
}

IdMap<std::vector<std::string>> collect_duplicate_identities(NotePathsById note_paths_by_id) {
  IdMap<std::vector<std::string>> out;
  for (auto& [id, paths] : note_paths_by_id) {
    if (paths.size() < 2) continue;
    std::ranges::stable_sort(paths);
    out.emplace(id, std::move(paths));
  }
  return out;
}

PersonSide collate_persons(std::vector<NoteOutcome> outcomes) {
  PersonSide side;
  std::vector<PersonNoteEntry> entries;
  for (NoteOutcome& outcome : outcomes) {
    if (auto* bad = std::get_if<UnreadableNote>(&outcome)) {
      side.unreadable_notes.push_back(std::move(*bad));
    } else if (auto* parsed = std::get_if<std::unique_ptr<PersonNote>>(&outcome)) {
      // A note outside the root (not made by the loader's own walk) is dropped.
      if ((*parsed)->path) {
        std::string rel = std::move(*(*parsed)->path);
        entries.push_back({std::move(rel), std::move(*parsed)});
      }
    }
  }
  std::vector<NoteOutcome>().swap(outcomes);
  std::ranges::stable_sort(side.unreadable_notes, {}, &UnreadableNote::path);

  sort_canonical_last(
      entries, [](const PersonNoteEntry& e) -> const std::string& { return e.note->id(); },
      [](const PersonNoteEntry& e) -> const std::string& { return e.note->file_stem; });
  // Each map is filled by its own task, every task taking the entries in the
  // same order, so the later entry of an identity wins in all of them. The
  // identities are copied first: the persons' task moves the records that
  // hold them.
  std::vector<std::string> ids;
  ids.reserve(entries.size());
  for (const PersonNoteEntry& e : entries) ids.push_back(e.note->id());
  auto each = [&](auto&& f) {
    for (std::size_t i = 0; i < entries.size(); ++i) f(ids[i], entries[i]);
  };
  tbb::parallel_invoke(
      [&] {
        side.note_paths_by_id.reserve(entries.size());
        each([&](const std::string& id, const PersonNoteEntry& e) { side.note_paths_by_id[id].push_back(e.path); });
      },
      [&] {
        each([&](const std::string& id, const PersonNoteEntry& e) {
          record_relocated_note(side.relocated_notes, fmt::format("Persons/{}.md", note_file_stem_for_id(id)), id,
                                e.note->file_stem, e.path);
        });
      },
      [&] {
        side.person_note_names.reserve(entries.size());
        each([&](const std::string& id, const PersonNoteEntry& e) {
          side.person_note_names.insert_or_assign(id, e.note->file_stem);
        });
      },
      [&] {
        side.person_ids_by_stem.reserve(entries.size());
        each([&](const std::string& id, const PersonNoteEntry& e) {
          side.person_ids_by_stem.insert_or_assign(e.note->file_stem, id);
        });
      },
      [&] {
        side.person_mtimes.reserve(entries.size());
        each([&](const std::string& id, const PersonNoteEntry& e) {
          if (e.note->mtime) side.person_mtimes.insert_or_assign(id, *e.note->mtime);
        });
      },
      [&] {
        side.person_links.reserve(entries.size());
        for (PersonNoteEntry& e : entries) insert_or_assign_node(side.person_links, std::move(e.note->links));
      },
      [&] {
        side.persons.reserve(entries.size());
        for (PersonNoteEntry& e : entries) insert_or_assign_node(side.persons, std::move(e.note->record));
      });
  entries.clear();

  // The index decides each name against every other person, so it is built
  // whole, but only when some person has an alias it could remove.
  bool any_alias = std::ranges::any_of(side.persons, [](const auto& p) { return !p.second.aliases.empty(); });
  if (!any_alias) return side;
  prune_note_name_aliases(side.persons, build_person_note_name_index(side.persons));
  return side;
}

}  // namespace zr::vault
