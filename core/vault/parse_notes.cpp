#include "vault/parse_notes.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <utility>

#include <fmt/format.h>
#include <tbb/task_group.h>

#include "markdown/note_text.h"
#include "notes/place.h"
#include "person/builder.h"
#include "person/frontmatter.h"
#include "text/utf8.h"
#include "vault/families.h"
#include "vault/note_entries.h"
#include "vault/walk.h"
#include "yaml/document.h"
#include "yaml/node_reader.h"

namespace zr::vault {
namespace {

std::uint32_t line_count(std::string_view text) {
  std::uint32_t n = 0;
  for (char c : text) n += c == '\n';
  if (!text.empty() && text.back() != '\n') ++n;
  return n;
}

// True when the generic reading of the document surely succeeds, so it can
// be left out: no error, one document, and a root that reads plainly.
// Anything else is left to the generic reading itself.
bool surely_reads_generically(const yaml::Document& doc) {
  if (doc.error() || doc.more_documents()) return false;
  return yaml::reads_plainly(doc, doc.root(), yaml::kNestingBudget);
}

// The record of a note that its kind folder reads as that folder's kind;
// a note of another kind, or one that does not read, keeps nothing.
void keep_kind_folder_note(const std::filesystem::path& root, const std::filesystem::path& path, NoteFolder folder,
                           markdown::NoteKind kind, std::string_view text, const yaml::Document& doc,
                           std::optional<ModificationTime> mtime, LoadOptions options, ParsedNote& out) {
  auto with_path = [&](auto entry) {
    if (entry) {
      auto rel = note_relative_path(root, path);
      if (!rel) entry.reset();
      else entry->path = std::move(*rel);
    }
    if (entry && !options.note_bodies) entry->record.body.reset();
    return entry;
  };
  if (folder == NoteFolder::Sources && kind == markdown::NoteKind::Source) {
    auto entry = with_path(source_entry_of(path, text, doc, mtime));
    if (!entry) return;
    out.kind_note = std::make_unique<KindFolderNote>();
    out.kind_note->source = std::move(entry);
  } else if (folder == NoteFolder::Research && kind == markdown::NoteKind::Research) {
    auto entry = with_path(research_entry_of(path, text, doc, mtime));
    if (!entry) return;
    out.kind_note = std::make_unique<KindFolderNote>();
    out.kind_note->research = std::move(entry);
  } else if (folder == NoteFolder::Places && kind == markdown::NoteKind::Place) {
    auto fm = notes::read_place_frontmatter(doc);
    if (!fm) return;
    out.kind_note = std::make_unique<KindFolderNote>();
    out.kind_note->place = notes::PlaceNote{note_file_stem(path), std::move(*fm)};
  }
}

}  // namespace

std::expected<void, platform::OsError> read_note_text(const std::filesystem::path& path, std::string& text,
                                                      std::optional<ModificationTime>* mtime, platform::FileId* id) {
  platform::FileTime time;
  if (auto read = platform::read_file_into(path, text, mtime ? &time : nullptr, id); !read) {
    platform::OsError e = std::move(read).error();
    // A pipe or device named *.md: say which file it is.
    if (e.code == 0) e.message = fmt::format("{}: {}", lossy_text(path.native()), e.message);
    return std::unexpected(std::move(e));
  }
  if (!text::utf8::is_valid(text)) return std::unexpected(platform::OsError{0, "stream did not contain valid UTF-8"});
  if (mtime) *mtime = to_modification_time(time);
  return {};
}

UnreadableNote make_unreadable_note(const std::filesystem::path& path, std::string_view front_matter,
                                    const yaml::Error& error) {
  UnreadableNote note;
  note.path = lossy_text(path.native());
  if (const auto& mark = error.mark()) {
    note.line = std::min(mark->line, line_count(front_matter)) + 1;
  }
  note.reason = error.text();
  return note;
}

ParsedNote parse_note(const std::filesystem::path& root, const std::filesystem::path& path, NoteFolder folder,
                      LoadOptions options, platform::FileId* file) {
  std::optional<ModificationTime> mtime;
  // Each worker reads note after note into one buffer: nothing below keeps
  // a view of the text.
  thread_local std::string note_text;
  const std::string* text = &note_text;
  if (auto read = read_note_text(path, note_text, &mtime, file); !read) {
    return {LoadError{IoLoadError{std::move(read).error()}}, nullptr};
  }
  auto front = markdown::split_front_matter(*text);
  if (!front) return {Skipped{}, nullptr};
  // One parse serves the syntax check, the type hint and the typed readers.
  // Each worker keeps its document from note to note: its storage is grown once.
  thread_local yaml::Document doc;
  doc.reparse(*front);
  std::optional<yaml::Error> generic_error;
  if (!surely_reads_generically(doc)) {
    if (auto generic = yaml::read_generic(doc); !generic) generic_error = std::move(generic).error();
  }
  auto hint = markdown::read_type_hint(doc);
  auto kind = hint ? markdown::note_kind_of(hint->type) : markdown::NoteKind::Other;
  ParsedNote out{Skipped{}, nullptr};
  keep_kind_folder_note(root, path, folder, kind, *text, doc, mtime, options, out);
  auto unreadable = [&](const yaml::Error& error) {
    UnreadableNote bad = make_unreadable_note(path, *front, error);
    if (auto rel = note_relative_path(root, path)) bad.path = std::move(*rel);
    out.outcome = std::move(bad);
    return std::move(out);
  };
  if (generic_error) return unreadable(*generic_error);
  if (kind != markdown::NoteKind::Person) return out;
  person::PersonFrontmatter fm;
  if (auto read = person::read_person_frontmatter(doc, fm, person::NoteType::Dropped); !read) {
    return unreadable(read.error());
  }
  auto note = std::make_unique<PersonNote>();
  std::string id = fm.gedcom_id;
  // The records travel as map nodes, made in maps each worker keeps: an
  // emptied map keeps its buckets, so only the node is allocated. The person
  // is built in its node.
  thread_local IdMap<Person> person;
  auto made = person.try_emplace(id).first;
  person::PersonLinks person_links;
  try {
    person::build_person_record(
        std::move(fm), options.note_bodies ? markdown::note_body_after_front_matter(*text, *front) : std::nullopt,
        made->second, person_links);
  } catch (...) {
    person.erase(made);  // the worker's map stays empty for the next note
    throw;
  }
  note->record = person.extract(made);
  thread_local IdMap<NoteLinks> links;
  note->links = links.extract(links.emplace(std::move(id), note_links_of(std::move(person_links))).first);
  note->file_stem = note_file_stem(path);
  note->path = note_relative_path(root, path);
  note->mtime = mtime;
  out.outcome = std::move(note);
  return out;
}

namespace {

// The notes of one run the walk hands over, numbered from `first` on and
// parsed by one task. A note parsed before the walk has placed every note
// waits in `kept` (those come first); a later one goes straight to its
// place in the pass, so the outcomes are mostly put in order on the pool.
struct Run {
  std::uint32_t first = 0;
  std::vector<std::string> paths;
  std::size_t parsed = 0;  // the notes the task got to
  std::vector<ParsedNote> kept;
  std::vector<std::pair<std::uint32_t, std::unique_ptr<KindFolderNote>>> kind_notes;  // by note number
  std::vector<platform::FileId> files;                                                // of the notes read
};

// What the walking thread and the parsing tasks share.
struct NotePass {
  NotePass(const std::filesystem::path& root, LoadOptions options) : root(root), options(options) {}

  const std::filesystem::path& root;
  LoadOptions options;
  std::deque<Run> runs;  // only the walking thread adds; a task holds its own run
  std::uint32_t listed = 0;
  std::vector<std::pair<std::uint32_t, std::string>> place_folder_notes;  // by note number
  PersonPass pass;
  std::vector<std::uint32_t> position;  // of each note number in path order
  std::atomic<bool> all_placed{false};
  std::mutex failure_lock;
  std::optional<LoadError> first_failure;
  std::atomic<bool> stop{false};

  void record_failure(LoadError e) {
    // A blocking lock: a second failing worker waits rather than losing its error.
    std::lock_guard guard(failure_lock);
    if (!first_failure) first_failure = std::move(e);
    stop.store(true, std::memory_order_relaxed);
  }

  void parse_from(Run& run, std::size_t i) {
    for (; i < run.paths.size(); run.parsed = ++i) {
      if (stop.load(std::memory_order_relaxed)) return;
      const std::string& path = run.paths[i];
      platform::FileId file;
      ParsedNote parsed = parse_note(root, std::filesystem::path(path), note_folder_of(root, path), options, &file);
      if (auto* failed = std::get_if<LoadError>(&parsed.outcome)) {
        record_failure(std::move(*failed));
        return;
      }
      run.files.push_back(file);
      if (!all_placed.load(std::memory_order_acquire)) {
        run.kept.push_back(std::move(parsed));
        continue;
      }
      const auto number = static_cast<std::uint32_t>(run.first + i);
      pass.outcomes[position[number]] = std::move(parsed.outcome);
      if (parsed.kind_note) run.kind_notes.emplace_back(number, std::move(parsed.kind_note));
    }
  }

  // Takes a run of notes from the walk and parses it on the pool.
  void hand_over(std::vector<std::string> notes, tbb::task_group& tasks) {
    Run& run = runs.emplace_back();
    run.first = listed;
    for (std::size_t i = 0; i < notes.size(); ++i) {
      if (note_folder_of(root, notes[i]) == NoteFolder::Places) {
        place_folder_notes.emplace_back(static_cast<std::uint32_t>(listed + i), notes[i]);
      }
    }
    listed += static_cast<std::uint32_t>(notes.size());
    run.paths = std::move(notes);
    tasks.run([&run, this] {
      parse_from(run, 0);
      // Freed on the pool rather than all at the end on the walking thread.
      if (run.parsed == run.paths.size()) std::vector<std::string>().swap(run.paths);
    });
  }

  // Made while the pool parses: from here on, a parsed note goes to its place.
  void place_all(const std::vector<std::uint32_t>& placed) {
    pass.outcomes.resize(placed.size());
    position.resize(listed);
    for (std::size_t k = 0; k < placed.size(); ++k) position[placed[k]] = static_cast<std::uint32_t>(k);
    all_placed.store(true, std::memory_order_release);
  }

  // The notes kept before all were placed, and the notes of the kind folders
  // and of "Places" each in path order.
  PersonPass collect() {
    std::vector<std::pair<std::uint32_t, std::unique_ptr<KindFolderNote>>> kind_notes;
    pass.note_files.reserve(listed);
    for (Run& run : runs) {
      pass.note_files.insert(pass.note_files.end(), run.files.begin(), run.files.end());
      std::vector<platform::FileId>().swap(run.files);
      for (std::size_t i = 0; i < run.kept.size(); ++i) {
        const std::uint32_t at = position[run.first + i];
        pass.outcomes[at] = std::move(run.kept[i].outcome);
        if (run.kept[i].kind_note) kind_notes.emplace_back(at, std::move(run.kept[i].kind_note));
      }
      for (auto& [number, kept] : run.kind_notes) kind_notes.emplace_back(position[number], std::move(kept));
    }
    std::ranges::sort(kind_notes, {}, [](const auto& k) { return k.first; });
    for (auto& [at, kept] : kind_notes) {
      if (kept->source) pass.sources.push_back(std::move(*kept->source));
      if (kept->research) pass.research.push_back(std::move(*kept->research));
      if (kept->place) pass.places.push_back(std::move(*kept->place));
    }
    std::ranges::sort(place_folder_notes, {}, [&](const auto& p) { return position[p.first]; });
    for (auto& [number, path] : place_folder_notes) pass.place_folder_notes.emplace_back(std::move(path));
    return std::move(pass);
  }
};

}  // namespace

std::expected<PersonPass, LoadError> parse_person_notes(const std::filesystem::path& root, LoadOptions options) {
  NotePass state(root, options);
  // The notes are parsed while the walk goes on; whatever way this is left,
  // no task outlives what it uses. Left early, the tasks see `stop` and end
  // after their note: waiting for them allocates nothing, unlike cancelling
  // the group, and a clean-up that threw would end the process.
  tbb::task_group tasks;
  bool waited = false;
  struct Join {
    tbb::task_group& tasks;
    std::atomic<bool>& stop;
    const bool& waited;
    ~Join() {
      if (waited) return;
      stop.store(true, std::memory_order_relaxed);
      try {
        tasks.wait();
      } catch (...) {  // already leaving with an error of its own
      }
    }
  } join{tasks, state.stop, waited};
  std::vector<std::uint32_t> placed;
  auto walked = walk_markdown_files(
      root, WalkMode::Strict, WalkOrder::Path,
      [&](std::vector<std::string> notes) { state.hand_over(std::move(notes), tasks); }, placed);
  if (walked) state.place_all(placed);
  try {
    waited = true;
    tasks.wait();
  } catch (const std::bad_alloc&) {
    throw;  // no failure of the vault: the program's own, reported as such
  } catch (const std::exception& e) {
    state.record_failure(IoLoadError{platform::OsError{0, e.what()}});
  }
  // A walk that fails fails the load, whatever the notes it handed over.
  if (!walked) return std::unexpected(IoLoadError{walked.error()});
  // Every note must have its outcome; one the pool left out is parsed here.
  for (Run& run : state.runs) {
    if (state.first_failure) break;
    state.parse_from(run, run.parsed);
  }
  if (state.first_failure) return std::unexpected(std::move(*state.first_failure));
  return state.collect();
}

}  // namespace zr::vault
