/*
 * Writes the FAM, REPO and SOUR records of a GEDCOM export, and the OBJE media lines that these
 * records and persons use. Repository pointers are made once from the sources' repository texts,
 * and gedcom_write_source writes a REPO link only for a text found in that map. Family records
 * name only partners and children that the writer reports as written persons, so no pointer leads
 * to a left-out record.
 */
#include "exporter/family_source_records.h"

#include <fmt/format.h>

#include "display/names.h"
#include "exporter/citations.h"
#include "exporter/events.h"
#include "exporter/text_values.h"
#include "text/text.h"

namespace zr::exporter {

RepositoryXrefs make_repository_xrefs(const Tree& tree, Pointers& pointers) {
  RepositoryXrefs xrefs;
  for (const auto& [id, source] : tree.sources) {
    // try_emplace keeps one entry per distinct text, and the std::map orders the entries by bytes,
    // which fixes the numbering below.
    if (source.repository && !text::is_blank(*source.repository)) xrefs.try_emplace(*source.repository);
  }
  // The counter starts at 0 and is handed to each pointers.make call in map order, so the first
  // text in byte order gets its pointer first.
  std::size_t number = 0;
  for (auto& [name, pointer] : xrefs) pointer = pointers.make('R', number);
  return xrefs;
}

void gedcom_write_media(std::string& out, const std::vector<std::string>& media) {
  for (const std::string& file : media) {
    put_tag(out, 1, "OBJE");
    put_line(out, 2, "FILE", file);
  }
}

void gedcom_write_family(GedcomWriter& w, const Family& family) {
  // An empty partner_a means there is no first partner, while partner_b is optional, so the two
  // absences are tested differently.
  const std::string* first = family.partner_a.empty() ? nullptr : &family.partner_a;
  const std::string* second = family.partner_b ? &*family.partner_b : nullptr;
  const bool first_written = first != nullptr && w.written_person(*first) != nullptr;
  const bool second_written = second != nullptr && w.written_person(*second) != nullptr;
  std::vector<const std::string*> children;
  for (const std::string& child : family.children) {
    if (w.written_person(child) != nullptr) children.push_back(&child);
  }
  // A family with no written member is skipped entirely, so a FAM record whose HUSB, WIFE and CHIL
  // lines would all be missing is never emitted.
  if (!first_written && !second_written && children.empty()) return;

  std::string& out = w.out;
  put_record(out, w.pointers.family(family.id), "FAM");
  if (family.union_kind == UnionKind::Partners) put_line(out, 1, "_UNION", "partners");
  if (family.union_kind == UnionKind::Civil) put_line(out, 1, "_UNION", "civil");

  auto view = [](const std::string* id) { return id ? std::optional<std::string_view>(*id) : std::nullopt; };
  const display::CoupleOrder slots = display::order_couple(w.tree, view(first), view(second));
  // The partner in a slot, when it is written.
  auto written_in = [&](std::optional<std::string_view> slot) -> const std::string* {
    // A slot id that is not the first partner is taken to be the second partner. An unwritten
    // partner leaves its slot without a line: if only partner_b is written, only that partner's
    // slot gets a HUSB or WIFE line.
    if (!slot) return nullptr;
    if (first != nullptr && *slot == *first) return first_written ? first : nullptr;
    return second_written ? second : nullptr;
  };
  if (const std::string* husband = written_in(slots.husband)) put_line(out, 1, "HUSB", w.pointers.person(*husband));
  if (const std::string* wife = written_in(slots.wife)) put_line(out, 1, "WIFE", w.pointers.person(*wife));
  for (const std::string* child : children) put_line(out, 1, "CHIL", w.pointers.person(*child));
  for (const Event& event : family.events) gedcom_write_event(w, event.kind, event, true);
  put_text_block_if(out, 1, "NOTE", family.note);
  gedcom_write_citations(w, family.citations, 1);
  gedcom_write_media(out, family.media);
}

void gedcom_write_repository(std::string& out, std::string_view pointer, std::string_view name) {
  put_record(out, pointer, "REPO");
  put_line(out, 1, "NAME", name);
}

void gedcom_write_source(GedcomWriter& w, const Source& source, const RepositoryXrefs& repositories) {
  std::string& out = w.out;
  put_record(out, w.pointers.of(Pointers::Kind::Source, source.id), "SOUR");
  if (!text::is_blank(source.title)) gedcom_write_text_lines(out, 1, "TITL", source.title);
  put_text_block_if(out, 1, "AUTH", source.author);
  put_text_block_if(out, 1, "PUBL", source.publication);
  put_line_if(out, 1, "ABBR", source.abbreviation);
  put_text_block_if(out, 1, "TEXT", source.text);
  // The REPO link and its CALN line are written only when the repository text is in the map, so a
  // call number never appears without a repository.
  if (source.repository && !text::is_blank(*source.repository)) {
    if (auto repository = repositories.find(*source.repository); repository != repositories.end()) {
      put_line(out, 1, "REPO", repository->second);
      put_line_if(out, 2, "CALN", source.call_number);
    }
  }
  if (source.url && !text::is_blank(*source.url)) gedcom_write_whole_lines(out, 1, "NOTE", "URL: " + *source.url);
  if (source.body) gedcom_write_text_lines(out, 1, "NOTE", *source.body);
  gedcom_write_media(out, source.media);
}

}  // namespace zr::exporter
