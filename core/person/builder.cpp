/*
 * Turns one person note's front matter into a Person and the PersonLinks the vault loader needs,
 * moving fields out of the front matter. Birth and death go through the shared vital event
 * helpers; flat attribute fields, facts, events, sources and relations become lists, and an entry
 * with nothing usable is left out. Surnames are chosen from the surname, maiden and married names,
 * and the display name joins the given name with the surname shown.
 */
#include "person/builder.h"

#include "display/place_ref.h"
#include "person/citations.h"
#include "person/events.h"
#include "person/texts.h"
#include "text/text.h"
#include "text/wiki.h"

namespace zr::person {
namespace {

Pooled<PlaceRef> place_of(const std::optional<std::string>& text) {
  // No place text means no place; otherwise the text goes to the shared place pool.
  if (!text) return std::nullopt;
  return display::pooled_place_ref(*text);
}

void add_flat_attribute(std::vector<Attribute>& out, AttributeKind kind, const std::optional<std::string>& value) {
  // The value is trimmed and pooled; an absent or blank value adds no attribute.
  PooledText v = pooled_trimmed(value);
  if (!v) return;
  Attribute& a = out.emplace_back();
  a.kind = kind;
  a.value = std::move(v);
}

// Takes over what it keeps of the entry. A fact names no persons taking
// part: `with` is dropped.
std::optional<Attribute> convert_fact(EventFm& entry) {
  return record_of_entry<Attribute>(entry, AttributeKind::Other, attribute_kind_from_word);
}

std::optional<Relation> convert_relation(RelationFm& entry) {
  // A relation needs a non-blank kind and a person link with a non-empty target; otherwise it is
  // dropped. Only the link target is kept as the person.
  std::optional<std::string> kind = trimmed_or_none(std::move(entry.kind));
  if (!kind || !entry.person) return std::nullopt;
  std::string_view target = text::parse_wiki_link(*entry.person).target;
  if (target.empty()) return std::nullopt;
  Relation r;
  r.kind = std::move(*kind);
  r.person = std::string(target);
  r.note = pooled_trimmed(entry.note);
  r.extra = std::move(entry.extra);
  return r;
}

}  // namespace

Sex sex_of_word(std::string_view word) {
  // Exact and case-sensitive: "Male" gives Unknown.
  if (word == "male") return Sex::Male;
  if (word == "female") return Sex::Female;
  return Sex::Unknown;
}

std::pair<Person, PersonLinks> build_person_record(PersonFrontmatter&& fm, std::optional<std::string> body) {
  std::pair<Person, PersonLinks> out;
  // A default-made pair filled in place by the other overload.
  build_person_record(std::move(fm), std::move(body), out.first, out.second);
  return out;
}

void build_person_record(PersonFrontmatter&& fm, std::optional<std::string> body, Person& p, PersonLinks& links) {
  // `type` names the note kind, already read by the loader.
  fm.extra.erase("type");
  fm.extra.erase("tags");
  // Moved only after both erasures, so the Person's extra lacks `type` and `tags`.
  p.extra = std::move(fm.extra);

  links.parents = std::move(fm.parents);
  links.adoptive_parents = std::move(fm.adoptive_parents);
  links.step_parents = std::move(fm.step_parents);
  links.foster_parents = std::move(fm.foster_parents);
  links.marriages = std::move(fm.marriages);

  p.birth = build_vital_event(EventKind::Birth, std::move(fm.born), place_of(fm.birthplace));
  apply_vital_event_details(p.birth, EventKind::Birth, std::move(fm.born_note), std::move(fm.born_cause),
                            std::move(fm.born_age), std::move(fm.born_agency), std::move(fm.born_address));
  attach_vital_event_citations(p.birth, EventKind::Birth, std::move(fm.born_sources));

  std::optional<Event> death = build_vital_event(EventKind::Death, std::move(fm.died), place_of(fm.deathplace));
  // A person marked deceased keeps a death event even with no death date or place: `deceased:
  // true` with `died` absent gives an empty Death event.
  if (!death && fm.deceased.value_or(false)) death = Event::empty(EventKind::Death);
  apply_vital_event_details(death, EventKind::Death, std::move(fm.died_note), std::move(fm.died_cause),
                            std::move(fm.died_age), std::move(fm.died_agency), std::move(fm.died_address));
  attach_vital_event_citations(death, EventKind::Death, std::move(fm.died_sources));
  p.death = std::move(death);

  // Sized for what the note holds: most persons have a fact or two.
  p.attributes.reserve(fm.facts.size() + fm.occupation.has_value() + fm.religion.has_value() +
                       fm.education.has_value() + fm.nationality.has_value());
  // Flat attributes come first, in the order occupation, religion, education, nationality,
  // followed by facts in written order.
  add_flat_attribute(p.attributes, AttributeKind::Occupation, fm.occupation);
  add_flat_attribute(p.attributes, AttributeKind::Religion, fm.religion);
  add_flat_attribute(p.attributes, AttributeKind::Education, fm.education);
  add_flat_attribute(p.attributes, AttributeKind::NationalOrigin, fm.nationality);
  for (EventFm& fact : fm.facts) {
    if (auto a = convert_fact(fact)) p.attributes.push_back(std::move(*a));
  }

  p.events = convert_events(std::move(fm.events));
  p.citations = convert_citations(std::move(fm.sources));

  p.relations.reserve(fm.relations.size());
  for (RelationFm& rel : fm.relations) {
    if (auto r = convert_relation(rel)) p.relations.push_back(std::move(*r));
  }

  std::optional<std::string> married = trimmed_or_none(std::move(fm.married_name));
  std::optional<std::string> surname = trimmed_or_none(std::move(fm.surname));
  std::optional<std::string> maiden = trimmed_or_none(std::move(fm.maiden_name));
  // With a maiden name and no married name, the surname is the married one.
  if (!married && surname && maiden) married = std::move(surname);
  p.married_surname = std::move(married);
  p.birth_surname = maiden ? std::move(maiden) : std::move(surname);
  const PooledText& shown = p.married_surname ? p.married_surname : p.birth_surname;
  // Joined from whichever of the given name and shown surname exist; it must be built before
  // `given` is moved out below.
  p.display_name = text::join_with_space(fm.given ? std::optional<std::string_view>(*fm.given) : std::nullopt,
                                         shown ? std::optional<std::string_view>(*shown) : std::nullopt);
  p.given_name = std::move(fm.given);
  p.nickname = std::move(fm.nickname);
  p.name_prefix = std::move(fm.name_prefix);
  p.name_suffix = std::move(fm.name_suffix);
  p.surname_prefix = std::move(fm.surname_prefix);

  p.sex = sex_of_word(fm.sex);

  // `gedcom_id` already holds the value of an `id` key when that key was written instead.
  p.id = std::move(fm.gedcom_id);
  // `aliases` was kept raw, as one text or a list; here it becomes a list of strings.
  p.aliases = yaml::yaml_value_to_string_list(fm.aliases);
  p.restriction = std::move(fm.restriction);
  p.research = fm.research.value_or(false);
  p.no_descendants = fm.no_descendants.value_or(false);
  p.tags = std::move(fm.tags);
  p.media = std::move(fm.media);
  p.photo_tags = std::move(fm.photo_tags);
  // Each photo tag's `type` key is dropped from its extra keys, as the front matter's own was.
  for (PhotoTagFm& tag : p.photo_tags) tag.extra.erase("type");
  p.body = std::move(body);
}

}  // namespace zr::person
