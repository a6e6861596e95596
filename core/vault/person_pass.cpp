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

NoteOutcome parse_person_note(const std::filesystem::path& path) {
  auto text = read_note_text(path);
  if (!text) return LoadError{IoLoadError{std::move(text).error()}};
  auto front = markdown::split_front_matter(*text);
  if (!front) return Skipped{};
  // One parse serves the syntax check, the type hint and the person reader.
  yaml::Document doc = yaml::Document::parse(*front);
  if (auto generic = yaml::read_generic(doc); !generic) return make_unreadable_note(path, *front, generic.error());
  auto hint = markdown::read_type_hint(doc);
  if (!hint || markdown::note_kind_of(hint->type) != markdown::NoteKind::Person) return Skipped{};
  auto fm = person::read_person_frontmatter(doc);
  if (!fm) return make_unreadable_note(path, *front, fm.error());
  auto note = std::make_unique<PersonNote>();
  auto built = person::build_person_record(std::move(*fm), markdown::note_body_after_front_matter(*text));
  note->record = std::move(built.first);
  note->links = std::move(built.second);
  note->file_stem = note_file_stem(path);
  note->mtime = note_modification_time(path);
  return note;
}

std::expected<std::vector<NoteOutcome>, LoadError> parse_person_notes(const std::vector<std::filesystem::path>& paths) {
  // Slot i holds the outcome of path i; an empty slot was never parsed.
  std::vector<std::optional<NoteOutcome>> slots(paths.size());
  std::mutex failure_lock;
  std::optional<LoadError> first_failure;
  std::atomic<bool> stop{false};
  auto record_failure = [&](LoadError e) {
    // A blocking lock: a second failing worker waits rather than losing its error.
    std::lock_guard guard(failure_lock);
    if (!first_failure) first_failure = std::move(e);
    stop.store(true, std::memory_order_relaxed);
  };
  try {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, paths.size()), [&](const tbb::blocked_range<std::size_t>& r) {
      for (std::size_t i = r.begin(); i != r.end(); ++i) {
        if (stop.load(std::memory_order_relaxed)) return;
        NoteOutcome outcome = parse_person_note(paths[i]);
        if (auto* failed = std::get_if<LoadError>(&outcome)) {
          record_failure(std::move(*failed));
          return;
        }
        slots[i] = std::move(outcome);
      }
    });
  } catch (const std::exception& e) {
    record_failure(IoLoadError{platform::OsError{0, e.what()}});
  }
  if (first_failure) return std::unexpected(std::move(*first_failure));
  std::vector<NoteOutcome> outcomes;
  outcomes.reserve(paths.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // Every path must have its outcome; one the pool left out is parsed here.
    if (!slots[i]) {
      NoteOutcome outcome = parse_person_note(paths[i]);
      if (auto* failed = std::get_if<LoadError>(&outcome)) return std::unexpected(std::move(*failed));
      slots[i] = std::move(outcome);
    }
    outcomes.push_back(std::move(*slots[i]));
  }
  return outcomes;
}

}  // namespace zr::vault
