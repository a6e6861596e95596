/*
 * Builds source and research records from a note's parsed front matter. Both go through
 * entry_base, which takes the body after the front matter, the extra keys without "type", the
 * aliases without the title, the file stem and the modification time. Each then fills its kind's
 * own fields. Front matter that the kind's reader rejects gives no entry.
 */
#include "vault/note_entries.h"

#include <fmt/format.h>

#include "markdown/note_text.h"
#include "notes/research.h"
#include "notes/searches.h"
#include "notes/source.h"
#include "text/text.h"
#include "text/wiki.h"
#include "vault/walk.h"
#include "yaml/value.h"

namespace zr::vault {
namespace {

std::vector<std::string> aliases_without_title(const std::optional<YamlValue>& aliases, std::string_view title) {
  std::vector<std::string> out = yaml::yaml_value_to_string_list(aliases);
  // Removes every alias equal to the trimmed title, not just the first.
  std::erase(out, text::trim(title));
  return out;
}

// The parts every source and research entry takes alike.
template <class Entry, class Fm>
Entry entry_base(const std::filesystem::path& note, std::string_view text, Fm& fm,
                 std::optional<ModificationTime> mtime) {
  Entry e;
  e.record.body = markdown::note_body_after_front_matter(text);
  // "type" only picks the kind, which the record already implies, so it is not kept among the
  // extra keys.
  fm.extra.erase("type");
  e.record.extra = std::move(fm.extra);
  // Runs before the callers move the title out of the front matter.
  e.record.aliases = aliases_without_title(fm.aliases, fm.title);
  e.file_stem = note_file_stem(note.native());
  e.mtime = mtime;
  return e;
}

}  // namespace

std::optional<SourceNoteEntry> source_entry_of(const std::filesystem::path& note, std::string_view text,
                                               const yaml::Document& doc, std::optional<ModificationTime> mtime) {
  auto fm = notes::read_source_frontmatter(doc);
  if (!fm) return std::nullopt;
  auto e = entry_base<SourceNoteEntry>(note, text, *fm, mtime);
  Source& s = e.record;
  // Any surrounding '@' are stripped and the identity is wrapped in exactly one pair; an empty
  // identity leaves the default.
  if (!fm->gedcom_id.empty()) s.id = fmt::format("@{}@", text::strip_xref_ats(fm->gedcom_id));
  s.title = std::move(fm->title);
  s.author = std::move(fm->author);
  s.publication = std::move(fm->publication);
  s.abbreviation = std::move(fm->abbreviation);
  s.category = std::move(fm->category);
  s.repository = std::move(fm->repository);
  s.call_number = std::move(fm->call_number);
  s.url = std::move(fm->url);
  s.text = std::move(fm->text);
  s.media = std::move(fm->media);
  return e;
}

std::optional<ResearchNoteEntry> research_entry_of(const std::filesystem::path& note, std::string_view text,
                                                   const yaml::Document& doc, std::optional<ModificationTime> mtime) {
  auto fm = notes::read_research_frontmatter(doc);
  if (!fm) return std::nullopt;
  auto e = entry_base<ResearchNoteEntry>(note, text, *fm, mtime);
  ResearchNote& r = e.record;
  std::string_view status = text::trim(fm->status);
  // Any other status, including an empty one, reads as open.
  r.status = status == "solved"      ? ResearchStatus::Solved
             : status == "abandoned" ? ResearchStatus::Abandoned
                                     : ResearchStatus::Open;
  for (notes::LogFm& log : fm->log) {
    // Log entries with blank text are dropped; a blank date is left unset.
    if (text::is_blank(log.text)) continue;
    ResearchLogEntry entry;
    if (log.date && !text::is_blank(*log.date)) entry.date = std::move(log.date);
    entry.text = std::move(log.text);
    entry.extra = std::move(log.extra);
    r.log.push_back(std::move(entry));
  }
  r.searches = notes::convert_search_records(std::move(fm->searches));
  if (fm->conclusion && !text::is_blank(*fm->conclusion)) r.conclusion = std::move(fm->conclusion);
  for (const std::string& p : fm->people) {
    // Keeps the wiki link target of each person entry; an entry with an empty target is dropped.
    std::string_view target = text::parse_wiki_link(p).target;
    if (!target.empty()) r.people.emplace_back(target);
  }
  r.id = std::move(fm->gedcom_id);
  r.title = std::move(fm->title);
  r.question = std::move(fm->question);
  // A blank identity falls back to the file stem: stem "Mill" gives "@Q_Mill@".
  if (text::is_blank(r.id)) r.id = fmt::format("@Q_{}@", e.file_stem);
  if (text::is_blank(r.title)) r.title = e.file_stem;
  return e;
}

}  // namespace zr::vault
