#include "vault/collate.h"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>

#include "parallel/prefetch.h"
#include "vault/walk.h"

namespace zr::vault {
namespace {

bool in_skipped_folder(std::string_view relative_path) {
  std::size_t last = relative_path.rfind('/');
  if (last == std::string_view::npos) return false;
  std::string_view folders = relative_path.substr(0, last);
  for (std::size_t i = 0; i <= folders.size();) {
    std::size_t j = folders.find('/', i);
    if (j == std::string_view::npos) j = folders.size();
    if (is_skipped_folder_name(folders.substr(i, j - i))) return true;
    i = j + 1;
  }
  return false;
}

// Aliases that only repeat the person's expected note name go.
void prune_note_name_aliases(IdMap<Person>& persons, const std::unordered_map<std::string, std::string>& index) {
  for (auto& [id, person] : persons) {
    auto* aliases = person.aliases.get();
    if (auto name = index.find(id); aliases && name != index.end()) std::erase(*aliases, name->second);
  }
}

enum Flag : std::uint8_t { kPerson = 1, kCanonical = 2 };

// Which outcomes are notes of persons in the vault (a note outside the root,
// not made by the loader's own walk, is dropped), and which of those are
// named after their identity.
struct NoteFlags {
  std::vector<std::uint8_t> flags;
  std::vector<std::size_t> path_sizes;
};

NoteFlags examine_outcomes(std::vector<NoteOutcome>& outcomes) {
  NoteFlags out;
  out.flags.resize(outcomes.size());
  out.path_sizes.resize(outcomes.size());
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, outcomes.size(), 256),
                    [&](const tbb::blocked_range<std::size_t>& r) {
                      for (std::size_t i = r.begin(); i != r.end(); ++i) {
                        auto* parsed = std::get_if<std::unique_ptr<PersonNote>>(&outcomes[i]);
                        if (parsed == nullptr || !(*parsed)->path) continue;
                        PersonNote& note = **parsed;
                        std::uint8_t f = kPerson;
                        if (note.file_stem == note_file_stem_for_id(note.id())) f |= kCanonical;
                        out.flags[i] = f;
                        out.path_sizes[i] = note.path->size();
                      }
                    });
  return out;
}

// Notes named after their identity go last, so their records win; the
// unreadable notes go to the side in path order.
PersonNotes order_canonical_last(std::vector<NoteOutcome> outcomes, const NoteFlags& examined) {
  PersonNotes out;
  const std::vector<std::uint8_t>& flags = examined.flags;
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    if (auto* bad = std::get_if<UnreadableNote>(&outcomes[i])) out.unreadable_notes.push_back(std::move(*bad));
  }
  for (const std::uint8_t canonical : {std::uint8_t{0}, std::uint8_t{kCanonical}}) {
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
      if ((flags[i] & kPerson) == 0 || (flags[i] & kCanonical) != canonical) continue;
      out.entries.push_back(std::move(std::get<std::unique_ptr<PersonNote>>(outcomes[i])));
      out.canonical.push_back(canonical != 0);
      out.path_ends.push_back((out.path_ends.empty() ? 0 : out.path_ends.back()) + examined.path_sizes[i]);
    }
  }
  std::vector<NoteOutcome>().swap(outcomes);
  std::ranges::stable_sort(out.unreadable_notes, {}, &UnreadableNote::path);
  return out;
}

// Where each note went in the persons' map and the stem map, whether it
// found its identity or its stem taken, and whether any person has an alias.
struct MapSlots {
  std::vector<PersonEntry*> positions;
  std::vector<char> repeated;
  std::vector<PersonEntry**> stem_slots;
  std::vector<char> stem_repeated;
  bool any_alias = false;
};

// Each map is filled by its own task, every task taking the notes in the
// same order, so the later note of an identity wins in all of them.
MapSlots fill_person_maps(PersonNotes& notes, const std::vector<std::string>& ids, PersonSide& side) {
  const std::size_t n = notes.entries.size();
  const auto& entries = notes.entries;
  MapSlots slots{std::vector<PersonEntry*>(n), std::vector<char>(n), std::vector<PersonEntry**>(n),
                 std::vector<char>(n)};
  // Each task walks the notes in order, asking for a note a few places on
  // while it handles this one.
  auto each = [&](auto&& f) {
    for (std::size_t i = 0; i < n; ++i) {
      if (i + parallel::kPrefetchAhead < n) parallel::prefetch_head(entries[i + parallel::kPrefetchAhead].get());
      f(i, *entries[i]);
    }
  };
  tbb::parallel_invoke(
      [&] {
        // A canonical note's stem is its identity's expected stem.
        each([&](std::size_t i, const PersonNote& e) {
          if (notes.canonical[i] && lies_relocated(kPersonsFolder, e.file_stem, *e.path)) {
            side.relocated_notes.insert_or_assign(ids[i], *e.path);
          } else {
            side.relocated_notes.erase(ids[i]);
          }
        });
      },
      [&] {
        side.person_note_names.reserve(n);
        each([&](std::size_t i, const PersonNote& e) { side.person_note_names.insert_or_assign(ids[i], e.file_stem); });
      },
      [&] {
        side.person_ids_by_stem.reserve(n);
        each([&](std::size_t i, const PersonNote& e) {
          auto [slot, fresh] = side.person_ids_by_stem.try_emplace(e.file_stem, nullptr);
          slots.stem_slots[i] = &slot->second;
          slots.stem_repeated[i] = !fresh;
        });
      },
      [&] {
        side.person_mtimes.reserve(n);
        each([&](std::size_t i, const PersonNote& e) {
          if (e.mtime) side.person_mtimes.insert_or_assign(ids[i], *e.mtime);
        });
      },
      [&] {
        side.persons.reserve(n);
        each([&](std::size_t i, PersonNote& e) {
          if (!e.person().aliases.empty()) slots.any_alias = true;
          auto result = side.persons.insert(std::move(e.record));
          // A later note of an identity replaces the earlier one's record.
          if (!result.inserted) result.position->second = std::move(result.node.mapped());
          slots.positions[i] = &*result.position;
          slots.repeated[i] = !result.inserted;
        });
      });
  return slots;
}

// A stem names the person of its last note, and the links of an identity
// are those of its last note; the paths are copied end to end and the spent
// notes go, on the workers.
void link_last_notes(PersonNotes& notes, MapSlots& slots, PersonSide& side) {
  const std::size_t n = notes.entries.size();
  const std::vector<PersonEntry*>& positions = slots.positions;
  if (std::ranges::find(slots.stem_repeated, 1) == slots.stem_repeated.end()) {
    tbb::parallel_for(std::size_t{0}, n, [&](std::size_t i) { *slots.stem_slots[i] = positions[i]; });
  } else {
    for (std::size_t i = 0; i < n; ++i) *slots.stem_slots[i] = positions[i];
  }
  std::vector<char> wins(n, 1);
  if (std::ranges::find(slots.repeated, 1) != slots.repeated.end()) {
    std::unordered_set<const PersonEntry*> taken;
    for (std::size_t i = n; i-- > 0;) wins[i] = taken.insert(positions[i]).second;
  }
  std::vector<std::size_t> slot_of(n + 1);
  for (std::size_t i = 0; i < n; ++i) slot_of[i + 1] = slot_of[i] + wins[i];
  side.person_links.resize(slot_of[n]);
  PersonNotePaths& note_paths = side.person_note_paths;
  note_paths.path_ends = std::move(notes.path_ends);
  note_paths.paths.resize(n == 0 ? 0 : note_paths.path_ends.back());
  auto& entries = notes.entries;
  tbb::parallel_for(std::size_t{0}, n, [&](std::size_t i) {
    if (wins[i]) side.person_links[slot_of[i]] = {positions[i], std::move(entries[i]->links)};
    const std::string& path = *entries[i]->path;
    path.copy(note_paths.paths.data() + (note_paths.path_ends[i] - path.size()), path.size());
    entries[i].reset();
  });
  note_paths.persons = std::move(slots.positions);
}

}  // namespace

bool lies_relocated(std::string_view kind_folder, std::string_view stem, std::string_view relative_path) {
  const bool where_expected = relative_path.size() == kind_folder.size() + 1 + stem.size() + 3 &&
                              relative_path.starts_with(kind_folder) && relative_path[kind_folder.size()] == '/' &&
                              relative_path.substr(kind_folder.size() + 1, stem.size()) == stem &&
                              relative_path.ends_with(".md");
  return !where_expected && !in_skipped_folder(relative_path);
}

void record_relocated_note(IdMap<std::string>& relocated, std::string_view kind_folder, const std::string& identity,
                           std::string_view stem, std::string relative_path) {
  if (stem == note_file_stem_for_id(identity) && lies_relocated(kind_folder, stem, relative_path)) {
    relocated.insert_or_assign(identity, std::move(relative_path));
  } else {
    relocated.erase(identity);
  }
}

IdMap<std::vector<std::string>> collect_duplicate_identities(const IdMap<Person>& persons, PersonNotePaths person_notes,
                                                             NotePathsById note_paths_by_id) {
  // The person identities another note declares too: those of the other
  // kinds' notes, and those of several person notes (then the persons are
  // fewer than the notes).
  std::unordered_set<std::string_view> shared;
  for (const auto& [id, paths] : note_paths_by_id) {
    if (persons.contains(id)) shared.insert(id);
  }
  const std::vector<PersonEntry*>& notes = person_notes.persons;
  if (persons.size() < notes.size()) {
    std::unordered_set<std::string_view> seen;
    seen.reserve(notes.size());
    for (const PersonEntry* p : notes) {
      if (!seen.insert(p->first).second) shared.insert(p->first);
    }
  }
  if (!shared.empty()) {
    for (std::size_t i = 0; i < notes.size(); ++i) {
      if (shared.contains(notes[i]->first)) {
        note_paths_by_id[notes[i]->first].emplace_back(person_notes.path(i));
      }
    }
  }
  IdMap<std::vector<std::string>> out;
  for (auto& [id, paths] : note_paths_by_id) {
    if (paths.size() < 2) continue;
    std::ranges::stable_sort(paths);
    out.emplace(id, std::move(paths));
  }
  return out;
}

PersonNotes split_person_outcomes(std::vector<NoteOutcome> outcomes) {
  const NoteFlags flags = examine_outcomes(outcomes);
  return order_canonical_last(std::move(outcomes), flags);
}

PersonSide collate_persons(PersonNotes notes) {
  PersonSide side;
  side.unreadable_notes = std::move(notes.unreadable_notes);
  // Copied first: filling the persons' map moves the records that hold them.
  std::vector<std::string> ids(notes.entries.size());
  tbb::parallel_for(std::size_t{0}, notes.entries.size(), [&](std::size_t i) { ids[i] = notes.entries[i]->id(); });
  MapSlots slots = fill_person_maps(notes, ids, side);
  link_last_notes(notes, slots, side);
  // The index decides each name against every other person, so it is built
  // whole, but only when some person has an alias it could remove.
  if (!slots.any_alias) return side;
  prune_note_name_aliases(side.persons, build_person_note_name_index(side.persons));
  return side;
}

}  // namespace zr::vault
