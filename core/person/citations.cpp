/*
 * Turns citation front-matter entries into `Citation` values. `citation_of` trims the source and
 * parses it as a wiki link, and it keeps the entry only when the link has a target. A target
 * shaped as a source identity becomes a reference; any other target keeps the whole trimmed source
 * as free text. The certainty word maps to a quality of 0..3 or `kQualityUnknown`.
 * `convert_citations` filters a list in order, and `attach_vital_event_citations` puts the
 * survivors onto a birth or death slot.
 */
#include "person/citations.h"

#include <utility>

#include "person/texts.h"
#include "text/text.h"
#include "text/wiki.h"

namespace zr::person {
namespace {

// True only for a non-empty run of '0'..'9'; a sign, a space or a letter makes it false.
bool all_ascii_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::optional<std::string_view> source_identity_of_target(std::string_view t) {
  // A target that starts with 'S' is decided here and never reaches the at-sign form. For example,
  // "S42" and "S_x" are returned whole, while "Smith" and "S_" give none.
  if (t.size() > 1 && t[0] == 'S') {
    if (all_ascii_digits(t.substr(1))) return t;
    if (t[1] == '_' && t.size() > 2) return t;
    return std::nullopt;
  }
  // The text between the at-signs is taken unchanged, blank or not.
  if (t.size() >= 3 && t.front() == '@' && t.back() == '@') return t.substr(1, t.size() - 2);
  return std::nullopt;
}

std::uint8_t citation_quality(const std::optional<std::string>& certainty) {
  if (!certainty) return kQualityUnknown;
  // Whitespace around the word is dropped, so " 2 " gives 2, but matching is case-sensitive, so
  // "Primary" gives `kQualityUnknown`.
  std::string_view w = text::trim(*certainty);
  if (w.size() == 1) {
    // A single digit maps to itself: '2' - '0' gives 2; '4'..'9' and any other single byte give
    // unknown.
    if (w[0] >= '0' && w[0] <= '3') return static_cast<std::uint8_t>(w[0] - '0');
    return kQualityUnknown;
  }
  if (w == "primary") return 3;
  if (w == "secondary") return 2;
  if (w == "questionable") return 1;
  if (w == "unreliable") return 0;
  return kQualityUnknown;
}

namespace {

// Takes over what it keeps of the entry; none when it names no source.
std::optional<Citation> citation_of(CitationFm& entry) {
  // A missing source is parsed as an empty text.
  std::string_view source = entry.source ? text::trim(*entry.source) : std::string_view{};
  text::WikiLink link = text::parse_wiki_link(source);
  if (link.target.empty()) return std::nullopt;

  std::optional<Citation> out(std::in_place);
  Citation& c = *out;
  // An empty alias counts as none, so the label stays unset.
  if (link.alias && !link.alias->empty()) c.label = PooledText(*link.alias);
  if (auto id = source_identity_of_target(link.target)) {
    c.source = CitationSource::reference(std::string(*id));
  } else {
    // Free text keeps the whole trimmed source as written, not only the link target.
    c.source = CitationSource::free_text(std::string(source));
  }
  c.quality = citation_quality(entry.certainty);
  c.page = pooled_trimmed(entry.page);
  c.note = pooled_trimmed(entry.note);
  c.date = pooled_trimmed(entry.date);
  c.text = pooled_trimmed(entry.text);
  c.event = pooled_trimmed(entry.event);
  c.role = pooled_trimmed(entry.role);
  // The extra keys are moved out of the caller's entry, which is why `citation_of` takes the entry
  // by mutable reference.
  c.extra = std::move(entry.extra);
  return out;
}

}  // namespace

std::optional<Citation> convert_citation(CitationFm entry) { return citation_of(entry); }

std::vector<Citation> convert_citations(std::vector<CitationFm> entries) {
  std::vector<Citation> out;
  if (entries.empty()) return out;
  out.reserve(entries.size());
  for (CitationFm& e : entries) {
    // Entries that name no source are dropped, so the result can be shorter than the input but
    // keeps its order.
    if (auto c = citation_of(e)) out.push_back(std::move(*c));
  }
  return out;
}

void attach_vital_event_citations(std::optional<Event>& slot, EventKind kind, std::vector<CitationFm> entries) {
  std::vector<Citation> citations = convert_citations(std::move(entries));
  // An empty result leaves the slot untouched, so no birth or death event is created just to hold
  // nothing.
  if (citations.empty()) return;
  if (!slot) slot = Event::empty(kind);
  // Any citations already on the slot are replaced, not appended to.
  slot->citations = std::move(citations);
}

}  // namespace zr::person
