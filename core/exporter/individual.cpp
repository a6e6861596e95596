/*
 * Writes a person's INDI record for a GEDCOM export in a fixed order, with the name block first
 * and the associations last. Front-matter keys that begin with an underscore are written
 * recursively from their YAML values, each nested mapping one level deeper, up to level 99. Family
 * links and associations use the shared Pointers, and an association to a person who is not
 * written is dropped.
 */
#include "exporter/individual.h"

#include <algorithm>
#include <vector>

#include "exporter/citations.h"
#include "exporter/events.h"
#include "exporter/family_source_records.h"
#include "exporter/text_values.h"
#include "text/text.h"

namespace zr::exporter {
namespace {

// A birth child gets no extra line. Adopted and foster children become PEDI values, and a step
// child gets the custom _STEP flag.
std::string_view pedigree_line(ChildKind kind) {
  switch (kind) {
    case ChildKind::Adopted: return "2 PEDI adopted\n";
    case ChildKind::Step: return "2 _STEP Y\n";
    case ChildKind::Foster: return "2 PEDI foster\n";
    case ChildKind::Birth: break;
  }
  return {};
}

void write_family_links(GedcomWriter& w, const Person& person) {
  for (const std::string& family_id : person.parent_families) {
    put_line(w.out, 1, "FAMC", w.pointers.family(family_id));
    auto family = w.tree.families.find(family_id);
    if (family == w.tree.families.end()) continue;
    // The pedigree kind is stored on the family, keyed by child id. A FAMC link to a family that
    // is missing from the tree still gets its pointer line, but no pedigree line.
    auto kind = family->second.child_kinds.find(person.id);
    if (kind != family->second.child_kinds.end()) w.out.append(pedigree_line(kind->second));
  }
  for (const std::string& family_id : person.own_families) put_line(w.out, 1, "FAMS", w.pointers.family(family_id));
}

void write_associations(GedcomWriter& w, const Person& person) {
  for (const Relation& relation : person.relations) {
    // An association to a research person, or to an id not in the tree, is dropped, because no
    // INDI record would exist for its pointer.
    if (w.written_person(relation.person) == nullptr) continue;
    put_line(w.out, 1, "ASSO", w.pointers.person(relation.person));
    put_line(w.out, 2, "RELA", relation.kind);
    put_line_if(w.out, 2, "NOTE", relation.note);
  }
}

// A key is written as stored; only a line break in it, which would end the
// line, becomes a blank.
std::string key_tag(std::string_view key) { return flatten_line_breaks(key); }

}  // namespace

void gedcom_write_name(std::string& out, const Person& person) {
  const std::string_view birth = text::trimmed_or_empty(person.birth_surname);
  const std::string_view married = text::trimmed_or_empty(person.married_surname);
  const bool both = !birth.empty() && !married.empty();
  // For example, birth "SMITH" and married "Smith" have equal length, differ, and match ignoring
  // case. So "Smith" becomes the surname and "SMITH" goes to _MAIDEN.
  const bool case_only =
      both && birth.size() == married.size() && birth != married && text::equal_ignoring_ascii_case(birth, married);
  const std::string_view surname = case_only || birth.empty() ? married : birth;
  const std::string_view given = person.given_name ? std::string_view(*person.given_name) : std::string_view{};

  out.append("1 NAME ");
  append_flattened(out, given);
  out.append(" /");
  append_flattened(out, surname);
  out.append("/\n");
  if (birth.empty() && !married.empty()) put_line(out, 2, "TYPE", "married");
  if (!text::is_blank(given)) put_line(out, 2, "GIVN", given);
  if (!surname.empty()) put_line(out, 2, "SURN", surname);
  put_line_if(out, 2, "NICK", person.nickname);
  put_line_if(out, 2, "NPFX", person.name_prefix);
  put_line_if(out, 2, "NSFX", person.name_suffix);
  put_line_if(out, 2, "SPFX", person.surname_prefix);
  if (case_only) {
    put_line(out, 2, "_MAIDEN", birth);
  } else if (both && birth != married) {
    put_line(out, 2, "_MARNM", married);
  }
}

std::string custom_number_text(const YamlNumber& number) {
  // A float zero, negative zero included, compares equal to 0 and prints as "0.0".
  if (number.is_float() && number.as_f64() == 0) return "0.0";
  return yaml_number_text(number);
}

// GEDCOM levels have two digits: keys nested below level 99 are left out.
constexpr unsigned kDeepestCustomLevel = 99;

// Recursion follows the nesting of one front-matter value, which the YAML
// reader bounds.
void gedcom_write_custom_fields(std::string& out, std::string_view key, const YamlValue& value, unsigned level) {
  const std::string tag = key_tag(key);
  switch (value.kind()) {
    case YamlValue::Kind::Null:
    // Null and tagged values leave a bare key line with no value.
    case YamlValue::Kind::Tagged: put_tag(out, level, tag); return;
    case YamlValue::Kind::Bool: put_line(out, level, tag, value.as_bool() ? "true" : "false"); return;
    case YamlValue::Kind::Number: put_line(out, level, tag, custom_number_text(value.as_number())); return;
    case YamlValue::Kind::String:
      if (value.as_string().empty()) {
        put_tag(out, level, tag);
      } else {
        put_line(out, level, tag, value.as_string());
      }
      return;
    case YamlValue::Kind::Sequence:
      // Each list item repeats the key at the same level, so the items [a, b] give two key lines,
      // one with a and one with b.
      for (const YamlValue& item : value.as_sequence()) gedcom_write_custom_fields(out, key, item, level);
      return;
    case YamlValue::Kind::Mapping: break;
  }
  const YamlMapping& mapping = value.as_mapping();
  const YamlValue* own = mapping.find("value");
  // Only a non-empty string "value" goes on the key line. Any other "value" entry leaves the line
  // bare and is not written below either, because the subkey filter skips it.
  if (own != nullptr && own->look_through_tags().is_string() && !own->look_through_tags().as_string().empty()) {
    put_line(out, level, tag, own->look_through_tags().as_string());
  } else {
    put_tag(out, level, tag);
  }
  std::vector<const YamlMappingEntry*> subkeys;
  for (const YamlMappingEntry& entry : mapping.entries()) {
    const YamlValue& k = entry.key.look_through_tags();
    if (k.is_string() && k.as_string() != "value") subkeys.push_back(&entry);
  }
  // The stable sort by key text keeps duplicate keys in their source order.
  std::ranges::stable_sort(subkeys, {}, [](const YamlMappingEntry* e) -> const std::string& {
    return e->key.look_through_tags().as_string();
  });
  // At level 99 the subkeys are not written, since a child line would need level 100.
  if (level >= kDeepestCustomLevel) return;
  for (const YamlMappingEntry* entry : subkeys) {
    gedcom_write_custom_fields(out, entry->key.look_through_tags().as_string(), entry->value, level + 1);
  }
}

void gedcom_write_individual(GedcomWriter& w, const Person& person) {
  std::string& out = w.out;
  put_record(out, w.pointers.person(person.id), "INDI");
  gedcom_write_name(out, person);
  if (person.sex == Sex::Male) put_line(out, 1, "SEX", "M");
  if (person.sex == Sex::Female) put_line(out, 1, "SEX", "F");
  if (person.birth) gedcom_write_event(w, EventKind::Birth, *person.birth, false);
  if (person.death) gedcom_write_event(w, EventKind::Death, *person.death, false);
  for (const Event& event : person.events) gedcom_write_event(w, event.kind, event, false);
  for (const Attribute& attribute : person.attributes) gedcom_write_attribute(w, attribute);
  if (person.body) gedcom_write_text_lines(out, 1, "NOTE", *person.body);
  put_line_if(out, 1, "RESN", person.restriction);
  gedcom_write_citations(w, person.citations, 1);
  gedcom_write_media(out, person.media);
  // Only keys that start with '_' are written, the GEDCOM form for user-defined tags.
  for (const auto& [key, value] : person.extra) {
    if (key.starts_with('_')) gedcom_write_custom_fields(out, key, value, 1);
  }
  write_family_links(w, person);
  write_associations(w, person);
}

}  // namespace zr::exporter
