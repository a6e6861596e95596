/*
 * Reads each note file, checks that it is UTF-8, and parses its front matter once into an outcome:
 * unreadable front matter, a person record with its links, nothing to do, or a read failure.
 * Source and research notes met on the way also get preread entries from the same parse.
 * parse_person_notes runs parse_note over all paths on the thread pool into per-index slots. It
 * stops early at the first read failure, then gathers the outcomes in path order, with the preread
 * entries keyed by path.
 */
#include "vault/person_pass.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>

#include <fmt/format.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "markdown/reader.h"
#include "person/builder.h"
#include "person/frontmatter.h"
#include "text/utf8.h"
#include "vault/sources.h"
#include "vault/walk.h"
#include "yaml/document.h"
#include "yaml/reader.h"

namespace zr::vault {
namespace {

// UTF-8 check with a fast path over ASCII runs; notes are mostly ASCII.
bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (i + 8 <= s.size()) {
      std::uint64_t word;
      std::memcpy(&word, s.data() + i, 8);
      // Every byte below 0x80 has its top bit clear, so a zero result means all eight bytes are
      // ASCII: "abcdefgh" is skipped in one step, while a word holding a 0xC3 byte falls through
      // to the byte-wise path.
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = 0;
    if (text::utf8::decode(s, i, len) == text::utf8::kInvalid) return false;
    i += len;
  }
  return true;
}

std::uint32_t line_count(std::string_view text) {
  // Counts newline bytes and adds one for a last line without one: "a\nb" gives 2, "a\n" gives 1,
  // an empty text 0.
  std::uint32_t n = 0;
  for (char c : text) n += c == '\n';
  if (!text.empty() && text.back() != '\n') ++n;
  return n;
}

}  // namespace

std::expected<std::string, platform::OsError> read_note_text(const std::filesystem::path& path) {
  auto bytes = platform::read_file(path);
  if (!bytes) {
    platform::OsError e = std::move(bytes).error();
    // A pipe or device named *.md: say which file it is.
    if (e.code == 0) e.message = fmt::format("{}: {}", lossy_text(path.native()), e.message);
    return std::unexpected(std::move(e));
  }
  if (!valid_utf8(*bytes)) return std::unexpected(platform::OsError{0, "stream did not contain valid UTF-8"});
  return std::move(*bytes);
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

ParsedNote parse_note(const std::filesystem::path& path) {
  auto text = read_note_text(path);
  // A file that cannot be read becomes a LoadError outcome, which parse_person_notes turns into
  // the failure of the whole pass.
  if (!text) return {LoadError{IoLoadError{std::move(text).error()}}, nullptr};
  auto front = markdown::split_front_matter(*text);
  if (!front) return {Skipped{}, nullptr};
  // One parse serves the syntax check, the type hint and the typed readers.
  yaml::Document doc = yaml::Document::parse(*front);
  auto generic = yaml::read_generic(doc);
  auto hint = markdown::read_type_hint(doc);
  auto kind = hint ? markdown::note_kind_of(hint->type) : markdown::NoteKind::Other;
  ParsedNote out{Skipped{}, nullptr};
  // Source and research entries are built before the generic read is checked, so they exist even
  // when the front matter fails to read.
  if (kind == markdown::NoteKind::Source || kind == markdown::NoteKind::Research) {
    out.other = std::make_unique<PrereadNote>();
    if (kind == markdown::NoteKind::Source) {
      out.other->source = source_entry_of(path, *text, doc);
    } else {
      out.other->research = research_entry_of(path, *text, doc);
    }
  }
  if (!generic) {
    out.outcome = make_unreadable_note(path, *front, generic.error());
    return out;
  }
  // Any kind but Person, including a note without a type hint, keeps the Skipped outcome set
  // above.
  if (kind != markdown::NoteKind::Person) return out;
  auto fm = person::read_person_frontmatter(doc);
  if (!fm) {
    out.outcome = make_unreadable_note(path, *front, fm.error());
    return out;
  }
  auto note = std::make_unique<PersonNote>();
  auto built = person::build_person_record(std::move(*fm), markdown::note_body_after_front_matter(*text));
  note->record = std::move(built.first);
  note->links = std::move(built.second);
  note->file_stem = note_file_stem(path);
  note->mtime = note_modification_time(path);
  out.outcome = std::move(note);
  return out;
}

// Only the outcome is kept; any preread entry is dropped.
NoteOutcome parse_person_note(const std::filesystem::path& path) { return parse_note(path).outcome; }

std::expected<PersonPass, LoadError> parse_person_notes(const std::vector<std::filesystem::path>& paths) {
  // Slot i holds the result of path i; an empty slot was never parsed.
  std::vector<std::optional<ParsedNote>> slots(paths.size());
  std::mutex failure_lock;
  // Only the first failure is kept, under failure_lock. stop only tells workers to give up early,
  // so relaxed order is enough.
  std::optional<LoadError> first_failure;
  std::atomic<bool> stop{false};
  auto record_failure = [&](LoadError e) {
    // A blocking lock: a second failing worker waits rather than losing its error.
    std::lock_guard guard(failure_lock);
    if (!first_failure) first_failure = std::move(e);
    stop.store(true, std::memory_order_relaxed);
  };
  auto parse_one = [&](std::size_t i) {
    // Each index is written by one task only, so the slots need no lock.
    ParsedNote parsed = parse_note(paths[i]);
    if (auto* failed = std::get_if<LoadError>(&parsed.outcome)) {
      record_failure(std::move(*failed));
      return false;
    }
    slots[i] = std::move(parsed);
    return true;
  };
  try {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, paths.size()), [&](const tbb::blocked_range<std::size_t>& r) {
      for (std::size_t i = r.begin(); i != r.end(); ++i) {
        if (stop.load(std::memory_order_relaxed) || !parse_one(i)) return;
      }
    });
  } catch (const std::exception& e) {
    // An exception from the pool becomes a failure with code 0 and the exception's text.
    record_failure(IoLoadError{platform::OsError{0, e.what()}});
  }
  // Every path must have its outcome; one the pool left out is parsed here.
  for (std::size_t i = 0; i < slots.size() && !first_failure; ++i) {
    if (!slots[i]) parse_one(i);
  }
  if (first_failure) return std::unexpected(std::move(*first_failure));
  PersonPass pass;
  pass.outcomes.reserve(paths.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // Reaching here means no failure was recorded, so the loop above filled every slot and the
    // dereference holds.
    pass.outcomes.push_back(std::move(slots[i]->outcome));
    // A source or research note whose front matter failed still gets a preread entry, keyed by the
    // path's native string.
    if (slots[i]->other) pass.preread.insert_or_assign(paths[i].native(), std::move(*slots[i]->other));
  }
  return pass;
}

}  // namespace zr::vault
