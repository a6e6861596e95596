/*
 * Writes events and attributes as GEDCOM level-1 structures with details at level 2. Two constexpr
 * tables map each EventKind and AttributeKind to its tags, and static_asserts keep their rows in
 * enum order so that lookups index by the enum value. A kind with no tag for its side is written
 * as EVEN with its English name as TYPE. Events and attributes share write_fact_details, which
 * sends places through the writer's place writer and citations through the pointer table.
 */
#include "exporter/events.h"

#include <array>

#include "exporter/citations.h"
#include "exporter/text_values.h"
#include "model/kind_rows.h"
#include "text/text.h"

namespace zr::exporter {
namespace {

// The tags of a kind for persons and for families; empty where GEDCOM has
// none, and the kind is written as EVEN with its English name as TYPE.
struct EventTags {
  EventKind kind;
  std::string_view person;
  std::string_view family;
};

// Row i must hold kind i; the asserts below enforce this.
constexpr auto kEventTags = std::to_array<EventTags>({
    {.kind = EventKind::Birth, .person = "BIRT", .family = ""},
    {.kind = EventKind::Death, .person = "DEAT", .family = ""},
    {.kind = EventKind::Burial, .person = "BURI", .family = ""},
    {.kind = EventKind::Cremation, .person = "CREM", .family = ""},
    {.kind = EventKind::Marriage, .person = "MARR", .family = "MARR"},
    {.kind = EventKind::Divorce, .person = "", .family = "DIV"},
    {.kind = EventKind::Baptism, .person = "BAPM", .family = ""},
    {.kind = EventKind::Emigration, .person = "EMIG", .family = ""},
    {.kind = EventKind::Immigration, .person = "IMMI", .family = ""},
    {.kind = EventKind::Naturalization, .person = "NATU", .family = ""},
    {.kind = EventKind::Graduation, .person = "GRAD", .family = ""},
    {.kind = EventKind::Retirement, .person = "RETI", .family = ""},
    {.kind = EventKind::Census, .person = "CENS", .family = "CENS"},
    {.kind = EventKind::Adoption, .person = "ADOP", .family = ""},
    {.kind = EventKind::Engagement, .person = "", .family = "ENGA"},
    {.kind = EventKind::MarriageBann, .person = "", .family = "MARB"},
    {.kind = EventKind::MarriageContract, .person = "", .family = "MARC"},
    {.kind = EventKind::MarriageLicense, .person = "", .family = "MARL"},
    {.kind = EventKind::MarriageSettlement, .person = "", .family = "MARS"},
    {.kind = EventKind::Separation, .person = "", .family = "SEP"},
    {.kind = EventKind::Annulment, .person = "", .family = "ANUL"},
    {.kind = EventKind::Residence, .person = "RESI", .family = "RESI"},
    {.kind = EventKind::Will, .person = "WILL", .family = ""},
    {.kind = EventKind::Probate, .person = "PROB", .family = ""},
    {.kind = EventKind::Confirmation, .person = "CONF", .family = ""},
    {.kind = EventKind::FirstCommunion, .person = "FCOM", .family = ""},
    {.kind = EventKind::Blessing, .person = "BLES", .family = ""},
    {.kind = EventKind::BarMitzvah, .person = "BARM", .family = ""},
    {.kind = EventKind::BasMitzvah, .person = "BASM", .family = ""},
    {.kind = EventKind::Ordination, .person = "ORDN", .family = ""},
    {.kind = EventKind::Other, .person = "EVEN", .family = "EVEN"},
});
// Adding or reordering an EventKind breaks the build until this table matches.
static_assert(kEventTags.size() == kEventKindCount, "one row per EventKind");
static_assert(rows_in_kind_order(kEventTags, &EventTags::kind), "row i holds EventKind i");

struct AttributeTag {
  AttributeKind kind;
  std::string_view tag;
};

// Both Fact and Other write FACT.
constexpr auto kAttributeTags = std::to_array<AttributeTag>({
    {AttributeKind::Occupation, "OCCU"},
    {AttributeKind::Residence, "RESI"},
    {AttributeKind::Education, "EDUC"},
    {AttributeKind::NationalOrigin, "NATI"},
    {AttributeKind::Religion, "RELI"},
    {AttributeKind::PhysicalDescription, "DSCR"},
    {AttributeKind::NobilityTitle, "TITL"},
    {AttributeKind::SocialSecurityNumber, "SSN"},
    {AttributeKind::CountOfChildren, "NCHI"},
    {AttributeKind::CountOfMarriages, "NMR"},
    {AttributeKind::CasteName, "CAST"},
    {AttributeKind::Possessions, "PROP"},
    {AttributeKind::NationalIdNumber, "IDNO"},
    {AttributeKind::Fact, "FACT"},
    {AttributeKind::Other, "FACT"},
});
// Adding or reordering an AttributeKind breaks the build until this table matches.
static_assert(kAttributeTags.size() == kAttributeKindCount, "one row per AttributeKind");
static_assert(rows_in_kind_order(kAttributeTags, &AttributeTag::kind), "row i holds AttributeKind i");

// True only for a present value that is not blank.
bool has_text(const std::optional<std::string>& value) { return value && !text::is_blank(*value); }

void write_place_if(GedcomWriter& w, const std::optional<PlaceRef>& place) {
  // A place with an empty name writes nothing.
  if (place && !place->name.empty()) w.places.write(w.out, place->name);
}

// What events and attributes write after their TYPE line: date, place,
// details, note and citations.
template <class Fact>
void write_fact_details(GedcomWriter& w, const Fact& fact) {
  // These calls fix the order of the level-2 lines: date, place, cause/age/agency/address, note,
  // then citations.
  put_date_line(w.out, 2, fact.date);
  write_place_if(w, fact.place);
  gedcom_write_event_details(w.out, fact.cause, fact.age, fact.agency, fact.address);
  put_text_block_if(w.out, 2, "NOTE", fact.note);
  gedcom_write_citations(w, fact.citations, 2);
}

}  // namespace

// Picks the person or family column. Divorce gives "DIV" for a family and "" for a person, and
// Birth on a family gives "".
std::string_view gedcom_event_tag(EventKind kind, bool family) {
  const EventTags& tags = kEventTags[static_cast<std::size_t>(kind)];
  return family ? tags.family : tags.person;
}

std::string_view gedcom_attribute_tag(AttributeKind kind) { return kAttributeTags[static_cast<std::size_t>(kind)].tag; }

void gedcom_write_event(GedcomWriter& w, EventKind kind, const Event& event, bool family) {
  std::string& out = w.out;
  // A death with neither date nor place is written as "1 DEAT Y", followed by its label, note,
  // details and citations. It then returns before the general path.
  if (kind == EventKind::Death && !event.date && !event.place) {
    put_line(out, 1, "DEAT", "Y");
    put_line_if(out, 2, "TYPE", event.label);
    put_text_block_if(out, 2, "NOTE", event.note);
    gedcom_write_event_details(out, event.cause, event.age, event.agency, event.address);
    gedcom_write_citations(w, event.citations, 2);
    return;
  }
  std::string_view tag = gedcom_event_tag(kind, family);
  const bool tagless = tag.empty();
  // A kind with no tag on this side falls back to EVEN.
  if (tagless) tag = "EVEN";
  // A non-blank value goes on the tag line itself, otherwise the tag stands alone.
  if (has_text(event.value)) {
    put_line(out, 1, tag, *event.value);
  } else {
    put_tag(out, 1, tag);
  }
  if (tagless) {
    // Here TYPE carries the English kind name and the label is not written. A family Birth gives
    // "1 EVEN" and then "2 TYPE" with the kind's English name.
    put_line(out, 2, "TYPE", event_kind_english_name(kind));
  } else {
    put_line_if(out, 2, "TYPE", event.label);
  }
  write_fact_details(w, event);
}

void gedcom_write_attribute(GedcomWriter& w, const Attribute& attribute) {
  std::string& out = w.out;
  // The attribute line is always written, with an empty value when none is stored.
  put_line(out, 1, gedcom_attribute_tag(attribute.kind), attribute.value ? *attribute.value : std::string_view{});
  put_line_if(out, 2, "TYPE", attribute.label);
  write_fact_details(w, attribute);
}

// Each line is written at level 2 only when its value is present.
void gedcom_write_event_details(std::string& out, const std::optional<std::string>& cause,
                                const std::optional<std::string>& age, const std::optional<std::string>& agency,
                                const std::optional<std::string>& address) {
  put_line_if(out, 2, "CAUS", cause);
  put_line_if(out, 2, "AGE", age);
  put_line_if(out, 2, "AGNC", agency);
  put_line_if(out, 2, "ADDR", address);
}

}  // namespace zr::exporter
