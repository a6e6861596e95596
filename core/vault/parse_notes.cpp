#include "vault/parse_notes.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <utility>

#include <fmt/format.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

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
    out.kind_note->place = notes::PlaceNote{note_file_stem(path.native()), std::move(*fm)};
  }
}

}  // namespace

std::expected<void, platform::OsError> read_note_text(const platform::OpenFolder& held, const char* below,
                                                      const std::filesystem::path& path, std::string& text,
                                                      std::optional<ModificationTime>* mtime, platform::FileId* id) {
  platform::FileTime time;
  if (auto read = platform::read_file_into(held, below, text, mtime ? &time : nullptr, id); !read) {
    platform::OsError e = std::move(read).error();
    // A pipe or device named *.md: say which file it is.
    if (e.code == 0) e.message = fmt::format("{}: {}", text::utf8::lossy(path.native()), e.message);
    return std::unexpected(std::move(e));
  }
  if (!text::utf8::is_valid(text)) return std::unexpected(platform::OsError{0, "stream did not contain valid UTF-8"});
  if (mtime) *mtime = to_modification_time(time);
  return {};
}

UnreadableNote make_unreadable_note(const std::filesystem::path& path, std::string_view front_matter,
                                    const yaml::Error& error) {
  UnreadableNote note;
  note.path = text::utf8::lossy(path.native());
  if (const auto& mark = error.mark()) {
    note.line = std::min(mark->line, line_count(front_matter)) + 1;
  }
  note.reason = error.text();
  return note;
}

ParsedNote parse_note(const platform::OpenFolder& held, const std::filesystem::path& root,
                      const std::filesystem::path& path, NoteFolder folder, LoadOptions options,
                      platform::FileId* file) {
  std::optional<ModificationTime> mtime;
  // Each worker reads note after note into one buffer: nothing below keeps
  // a view of the text.
  thread_local std::string note_text;
  const std::string* text = &note_text;
  if (auto read = read_note_text(held, path_below_root(root, path.native()), path, note_text, &mtime, file); !read) {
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
  // Family forming's conversion of the marriage entries runs here, on the
  // worker that read them: held as read until forming, the entries would
  // weigh some 0.7 KB more each, all at once, which at 100,000 persons with a
  // marriage each raises the peak memory of a load by about 30%.
  thread_local IdMap<NoteLinks> links;
  note->links = links.extract(links.emplace(std::move(id), note_links_of(std::move(person_links))).first);
  note->file_stem = note_file_stem(path.native());
  note->path = note_relative_path(root, path);
  note->mtime = mtime;
  out.outcome = std::move(note);
  return out;
}

std::expected<ParsedNotes, LoadError> parse_notes(const platform::OpenFolder& held, const std::filesystem::path& root,
                                                  std::vector<std::string> paths, LoadOptions options) {
  const std::size_t n = paths.size();
  ParsedNotes out;
  out.outcomes.resize(n);
  out.note_files.resize(n);
  std::vector<std::unique_ptr<KindFolderNote>> kind_notes(n);
  std::mutex failure_lock;
  std::optional<LoadError> first_failure;
  std::atomic<bool> stop{false};
  auto record_failure = [&](LoadError e) {
    // A blocking lock: a second failing worker waits rather than losing its error.
    std::lock_guard guard(failure_lock);
    if (!first_failure) first_failure = std::move(e);
    stop.store(true, std::memory_order_relaxed);
  };
  // A fault of the pool itself (a thread it cannot start) or out of memory
  // leaves as the program's own, not as a failure of the vault.
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n), [&](const tbb::blocked_range<std::size_t>& r) {
    for (std::size_t i = r.begin(); i != r.end(); ++i) {
      if (stop.load(std::memory_order_relaxed)) return;
      const NoteFolder folder = note_folder_of(root, paths[i]);
      std::optional<ParsedNote> parsed;
      try {
        parsed = parse_note(held, root, std::filesystem::path(paths[i]), folder, options, &out.note_files[i]);
      } catch (const std::bad_alloc&) {
        throw;
      } catch (const std::exception& e) {
        record_failure(IoLoadError{platform::OsError{0, e.what()}});
        return;
      }
      if (auto* failed = std::get_if<LoadError>(&parsed->outcome)) {
        record_failure(std::move(*failed));
        return;
      }
      out.outcomes[i] = std::move(parsed->outcome);
      kind_notes[i] = std::move(parsed->kind_note);
      // Freed on the worker rather than all at the end; the counters read
      // the paths of "Places".
      if (folder != NoteFolder::Places) std::string().swap(paths[i]);
    }
  });
  if (first_failure) return std::unexpected(std::move(*first_failure));
  for (std::size_t i = 0; i < n; ++i) {
    if (KindFolderNote* kept = kind_notes[i].get()) {
      if (kept->source) out.sources.push_back(std::move(*kept->source));
      if (kept->research) out.research.push_back(std::move(*kept->research));
      if (kept->place) out.places.push_back(std::move(*kept->place));
    }
    if (!paths[i].empty() && note_folder_of(root, paths[i]) == NoteFolder::Places) {
      out.place_folder_notes.emplace_back(std::move(paths[i]));
    }
  }
  return out;
}

}  // namespace zr::vault
