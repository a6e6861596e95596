/*
 * Builds the individual summary as report lines. It starts with a bold 16 pt name line, then name
 * parts, birth and death. The Events, Attributes, Family, Sources and Notes sections follow, each
 * with a blank line and heading only when it has content. format_event_text and
 * append_citation_lines are shared with other reports. source_lines gathers citations in a fixed
 * order from the person, their events and attributes, and their families' events. Sizes and
 * indents show the hierarchy: 12 pt bold headings, 10 pt facts, 9.5 pt family details and notes,
 * 8.5 pt citations at 8 mm.
 */
#include "reports/summary.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "model/tree_lookup.h"
#include "reports/labels.h"
#include "text/text.h"

namespace zr::reports {
namespace {

constexpr std::string_view kDot = " \xC2\xB7 ";

// Missing values and whitespace-only values both count as absent.
bool present(const std::optional<std::string>& s) { return s && !text::is_blank(*s); }

// Blank lines use 9 pt, so their gap is a little smaller than that of a 10 pt line.
ReportLine blank() { return {.text = "", .size = 9}; }
ReportLine heading(std::string_view text) { return {.text = std::string(text), .size = 12, .bold = true}; }
ReportLine plain(std::string text, float size, float indent) {
  return {.text = std::move(text), .size = size, .indent = indent};
}

// occupation gives "Occupation", national_origin "National_origin".
std::string attribute_name(AttributeKind kind) {
  std::string name(attribute_kind_word(kind));
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

std::string attribute_text(const Attribute& attribute) {
  // A present but empty label falls back to the kind's name. For kind occupation, value Baker,
  // place Leeds and no date, the text is "Occupation: Baker, Leeds".
  std::string text = attribute.label && !attribute.label->empty() ? *attribute.label : attribute_name(attribute.kind);
  if (attribute.value) text += fmt::format(": {}", *attribute.value);
  if (attribute.date) text += fmt::format("{}{}", kDot, *attribute.date);
  if (attribute.place) text += fmt::format(", {}", attribute.place->name);
  return text;
}

// The families of `own_families` that the tree holds, in stored order.
template <class Fn>
void for_each_own_family(const Tree& tree, const Person& person, Fn&& fn) {
  // With no families in the tree, no lookups are made; ids that do not resolve are skipped without
  // a line.
  if (tree.families.empty()) return;
  for (const std::string& family_id : person.own_families) {
    if (const Family* family = find_family(tree, family_id)) fn(*family);
  }
}

void append_family_lines(const Tree& tree, const Person& person, std::vector<ReportLine>& lines) {
  // The heading is written even when none of the ids resolve, because the caller checks only that
  // own_families is non-empty.
  lines.push_back(blank());
  lines.push_back(heading("Family"));
  for_each_own_family(tree, person, [&](const Family& family) {
    // Spouse lines are at indent 4, and that family's events and children sit deeper at indent 8.
    if (const auto spouse = spouse_in(family, person.id)) {
      lines.push_back(plain(fmt::format("Spouse: {}", format_person_label(tree, *spouse)), 10, 4));
    }
    for (const Event& event : family.events) {
      lines.push_back(plain(fmt::format("{}: {}", display_event_kind(event.kind), format_event_text(event)), 9.5f, 8));
    }
    for (const std::string& child : family.children) {
      lines.push_back(plain(fmt::format("Child: {}", format_person_label(tree, child)), 9.5f, 8));
    }
  });
}

std::vector<ReportLine> source_lines(const Tree& tree, const Person& person) {
  std::vector<ReportLine> lines;
  // Section order: general citations, birth, death, each event, each attribute, then the events of
  // each family in stored order.
  append_citation_lines(tree, "General", person.citations, lines);
  if (person.birth) append_citation_lines(tree, "Birth", person.birth->citations, lines);
  if (person.death) append_citation_lines(tree, "Death", person.death->citations, lines);
  for (const Event& event : person.events)
    append_citation_lines(tree, display_event_kind(event.kind), event.citations, lines);
  for (const Attribute& attribute : person.attributes)
    append_citation_lines(tree, "Attribute", attribute.citations, lines);
  for_each_own_family(tree, person, [&](const Family& family) {
    for (const Event& event : family.events) {
      append_citation_lines(tree, display_event_kind(event.kind), event.citations, lines);
    }
  });
  return lines;
}

// The body's lines split at line feeds, a carriage return before one
// dropped, no line after a final line feed.
void append_note_lines(std::string_view body, std::vector<ReportLine>& lines) {
  while (!body.empty()) {
    const std::size_t end = body.find('\n');
    std::string_view line = body.substr(0, end);
    // Only a carriage return directly before a line feed is dropped. For example, "a\r\n\nb" gives
    // "a", "" and "b", and the empty line prints as a blank line.
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(plain(std::string(line), 9.5f, 4));
    if (end == std::string_view::npos) break;
    body.remove_prefix(end + 1);
  }
}

}  // namespace

std::string format_event_text(const Event& event) {
  std::vector<std::string> parts;
  const std::string* place = event.place ? &event.place->name : nullptr;
  // Date and place are tested only for presence, not for blankness, unlike the details below.
  if (event.date && place) {
    parts.push_back(fmt::format("{}, {}", *event.date, *place));
  } else if (event.date) {
    parts.push_back(*event.date);
  } else if (place) {
    parts.push_back(*place);
  }
  // Details are taken in this fixed order, and blank or missing ones are skipped. For date 1900,
  // place York and cause fever, the text is "1900, York" followed by the separator and "cause:
  // fever".
  const std::pair<std::string_view, const std::optional<std::string>*> details[] = {
      {"value", &event.value.as_optional()},
      {"cause", &event.cause.as_optional()},
      {"age", &event.age.as_optional()},
      {"agency", &event.agency.as_optional()},
      {"address", &event.address.as_optional()}};
  for (const auto& [name, value] : details) {
    if (present(*value)) parts.push_back(fmt::format("{}: {}", name, **value));
  }
  std::string text = fmt::format("{}", fmt::join(parts, kDot));
  if (!present(event.note)) return text;
  // A note with no other text stands alone, without the joiner.
  if (text.empty()) return *event.note;
  return fmt::format("{} \xE2\x80\x94 {}", text, *event.note);
}

void append_citation_lines(const Tree& tree, std::string_view section, std::span<const Citation> citations,
                           std::vector<ReportLine>& lines) {
  for (const Citation& citation : citations) {
    // Fallback order: the title of a resolved source when it is not blank, then a present label
    // (even an empty one), then the citation's own source text.
    const std::string* shown = &citation.source.text.str();
    const Source* source = nullptr;
    if (citation.source.is_reference()) {
      // The tree's sources are keyed with surrounding at-signs, so the reference text is wrapped
      // before the lookup. A reference with no match falls through to the label or raw text.
      auto it = tree.sources.find(fmt::format("@{}@", citation.source.text.str()));
      if (it != tree.sources.end()) source = &it->second;
    }
    if (source != nullptr && !text::is_blank(source->title)) {
      shown = &source->title;
    } else if (citation.label) {
      shown = &*citation.label;
    }
    std::string text = fmt::format("{}: {}", section, *shown);
    if (citation.page) text += fmt::format(", {}", *citation.page);
    if (citation.date) text += fmt::format("{}{}", kDot, *citation.date);
    lines.push_back(plain(std::move(text), 8.5f, 8));
  }
}

std::vector<ReportLine> build_summary_lines(const Tree& tree, std::string_view id) {
  std::vector<ReportLine> lines;
  const Person* person = find_person(tree, id);
  if (person == nullptr) return lines;
  lines.push_back({.text = format_person_label(tree, id), .size = 16, .bold = true});
  lines.push_back(blank());

  // Maiden name is listed only when a married surname is present; otherwise its entry is nullptr
  // and the loop skips it.
  const bool married = present(person->married_surname);
  const std::pair<std::string_view, const std::optional<std::string>*> name_parts[] = {
      {"Nickname", &person->nickname.as_optional()},
      {"Maiden name", married ? &person->birth_surname.as_optional() : nullptr},
      {"Prefix", &person->name_prefix.as_optional()},
      {"Suffix", &person->name_suffix.as_optional()}};
  for (const auto& [label, value] : name_parts) {
    if (value != nullptr && present(*value)) lines.push_back(plain(fmt::format("{}: {}", label, **value), 10, 0));
  }

  if (person->birth) lines.push_back(plain(fmt::format("Born: {}", format_event_text(*person->birth)), 10, 0));
  if (person->death) {
    const std::string died = format_event_text(*person->death);
    // A death with no text still gets a line of its own. A birth with no text gets "Born: " with
    // nothing after it.
    lines.push_back(plain(died.empty() ? "Died (date unknown)" : fmt::format("Died: {}", died), 10, 0));
  }

  if (!person->events.empty()) {
    lines.push_back(blank());
    lines.push_back(heading("Events"));
    for (const Event& event : person->events) {
      // Only kind Other with a non-empty label shows the label; every other kind shows its English
      // name.
      const std::string_view name = event.kind == EventKind::Other && event.label && !event.label->empty()
                                        ? std::string_view(*event.label)
                                        : display_event_kind(event.kind);
      lines.push_back(plain(fmt::format("{}: {}", name, format_event_text(event)), 10, 4));
    }
  }

  if (!person->attributes.empty()) {
    lines.push_back(blank());
    lines.push_back(heading("Attributes"));
    for (const Attribute& attribute : person->attributes) lines.push_back(plain(attribute_text(attribute), 10, 4));
  }

  if (!person->own_families.empty()) append_family_lines(tree, *person, lines);

  // Citations are collected first, so the Sources heading appears only when at least one citation
  // exists.
  std::vector<ReportLine> sources = source_lines(tree, *person);
  if (!sources.empty()) {
    lines.push_back(blank());
    lines.push_back(heading("Sources"));
    std::ranges::move(sources, std::back_inserter(lines));
  }

  if (present(person->body)) {
    lines.push_back(blank());
    lines.push_back(heading("Notes"));
    // The note keeps its own line breaks, each piece at indent 4.
    append_note_lines(*person->body, lines);
  }
  return lines;
}

}  // namespace zr::reports
