#pragma once
// The tree model: records built by the person builder and the vault loader,
// read by everything after (audit, statistics, privacy filter, exporter,
// reports). Every optional text of a record built here is trimmed and never
// blank, except where a field says "as written".
//
// Three holders keep the records small; pick by how the value is shared:
// - Pooled<T>: a small value that many records repeat (a date, a page, a
//   place): held once per process, read-only, changed only by taking another
//   value (`set`, `edit`).
// - Sparse<T>: a container or record of lists that most records leave empty:
//   no allocation until something is added; copies are deep.
// - Boxed<T>: a large value that many records lack and that is not shared
//   (a death event): one pointer, copies are deep.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/boxed.h"
#include "model/pooled.h"
#include "model/sparse.h"
#include "model/yaml_value.h"

namespace zr {

// Numbered from 0; readers outside this module index their tables by it.
enum class Sex : std::uint8_t { Male = 0, Female = 1, Unknown = 2 };

// Fixed numbering: readers index their own tables by it.
enum class EventKind : std::uint8_t {
  Birth,
  Death,
  Burial,
  Cremation,
  Marriage,
  Divorce,
  Baptism,
  Emigration,
  Immigration,
  Naturalization,
  Graduation,
  Retirement,
  Census,
  Adoption,
  Engagement,
  MarriageBann,
  MarriageContract,
  MarriageLicense,
  MarriageSettlement,
  Separation,
  Annulment,
  Residence,
  Will,
  Probate,
  Confirmation,
  FirstCommunion,
  Blessing,
  BarMitzvah,
  BasMitzvah,
  Ordination,
  Other,  // stays last: the count below follows it
};
inline constexpr int kEventKindCount = static_cast<int>(EventKind::Other) + 1;

// The word that selects a kind in an entry's `kind` ("birth", "marriage_bann",
// ...); also the UI-string key after "event.".
std::string_view event_kind_word(EventKind kind);
// The fixed English name of a kind ("Marriage Banns", "Bat Mitzvah", ...),
// the same in the export's TYPE lines and in the reports; never translated.
std::string_view event_kind_english_name(EventKind kind);
// The kind of a word of the table, compared byte for byte; none otherwise.
std::optional<EventKind> event_kind_from_word(std::string_view word);

// Fixed numbering, like EventKind.
enum class AttributeKind : std::uint8_t {
  Occupation,
  Residence,
  Education,
  NationalOrigin,
  Religion,
  PhysicalDescription,
  NobilityTitle,
  SocialSecurityNumber,
  CountOfChildren,
  CountOfMarriages,
  CasteName,
  Possessions,
  NationalIdNumber,
  Fact,
  Other,  // stays last: the count below follows it
};
inline constexpr int kAttributeKindCount = static_cast<int>(AttributeKind::Other) + 1;

// "occupation", ..., "national_origin", ..., "other".
std::string_view attribute_kind_word(AttributeKind kind);
std::optional<AttributeKind> attribute_kind_from_word(std::string_view word);

// partners, civil, marriage (in this order).
enum class UnionKind : std::uint8_t { Partners = 0, Civil = 1, Marriage = 2 };

// A place as an event, fact or marriage entry names it.
struct PlaceRef {
  std::string name;  // never blank
  PooledText id;     // "L" and digits, when written as an aliased link
  friend bool operator==(const PlaceRef&, const PlaceRef&) = default;
};

template <>
struct PoolHash<PlaceRef> {
  std::size_t operator()(const PlaceRef& p) const noexcept {
    const std::size_t h = std::hash<std::string_view>{}(p.name);
    return p.id ? h * 31 + std::hash<std::string_view>{}(*p.id) : h;
  }
};

// What a citation cites: a source identity (without at-signs: "S12",
// "S_Parish book", or whatever stood between two at-signs) or a description
// in words (the whole trimmed source text, brackets, anchor and alias kept).
struct CitationSource {
  enum class Kind : std::uint8_t { Reference = 0, FreeText = 1 };
  SharedText text;  // the few sources are cited over and over
  Kind kind = Kind::FreeText;

  static CitationSource reference(SharedText id) { return {std::move(id), Kind::Reference}; }
  static CitationSource free_text(SharedText t) { return {std::move(t), Kind::FreeText}; }
  bool is_reference() const { return kind == Kind::Reference; }
  bool is_free_text() const { return kind == Kind::FreeText; }
  friend bool operator==(const CitationSource&, const CitationSource&) = default;
};

// Certainty of a citation: 0 unreliable, 1 questionable, 2 secondary,
// 3 primary (the GEDCOM QUAY values), 4 not assessed.
inline constexpr std::uint8_t kQualityUnknown = 4;

struct Citation {
  // The quality sits in the source's tail padding: a citation takes 80 bytes.
  [[no_unique_address]] CitationSource source;
  std::uint8_t quality = kQualityUnknown;
  PooledText page;
  PooledText note;
  PooledText date;
  PooledText text;
  PooledText event;
  PooledText role;
  PooledText label;  // the alias of the source link
  ExtraKeys extra;
  friend bool operator==(const Citation&, const Citation&) = default;
};
static_assert(sizeof(Citation) == 80, "the quality no longer fits in the source's padding");

struct Event {
  EventKind kind = EventKind::Other;
  // For a kind word of the table the entry's `type`; for any other word, the
  // word itself (kind other).
  PooledText label;
  // Free text, not parsed. For a birth or death: as written, blank included.
  PooledText date;
  Pooled<PlaceRef> place;
  PooledText value;
  // For a birth or death these four and `address` are as written (never blank).
  PooledText note;
  PooledText cause;
  PooledText age;
  PooledText agency;
  PooledText address;
  Sparse<std::vector<std::string>> with;  // link targets (or names) of the persons taking part
  std::vector<Citation> citations;
  ExtraKeys extra;

  // The empty event of a kind: every optional field absent, lists empty.
  static Event empty(EventKind k) {
    Event e;
    e.kind = k;
    return e;
  }
  friend bool operator==(const Event&, const Event&) = default;
};

// One fact about a person.
struct Attribute {
  AttributeKind kind = AttributeKind::Other;
  PooledText value;
  PooledText date;
  Pooled<PlaceRef> place;
  PooledText note;
  PooledText label;
  PooledText cause;
  PooledText age;
  PooledText agency;
  PooledText address;
  std::vector<Citation> citations;
  ExtraKeys extra;
  friend bool operator==(const Attribute&, const Attribute&) = default;
};

// An association with another person outside the family ties.
struct Relation {
  std::string kind;    // trimmed, never blank
  std::string person;  // link target; the loader puts the identity in when it resolves
  PooledText note;
  ExtraKeys extra;
  friend bool operator==(const Relation&, const Relation&) = default;
};

// A parent set with at least one link that names no person note.
struct UnresolvedParentSet {
  std::vector<std::string> resolved;    // identities the other links name
  std::vector<std::string> unresolved;  // link texts as written; never empty
  friend bool operator==(const UnresolvedParentSet&, const UnresolvedParentSet&) = default;
};

// One marriage entry of a person as the vault loader converts it.
struct MarriageRecord {
  std::string spouse;
  std::vector<Event> events;
  std::vector<Citation> citations;
  std::vector<std::string> media;
  PooledText note;
  ExtraKeys extra;
  UnionKind union_kind = UnionKind::Marriage;
  friend bool operator==(const MarriageRecord&, const MarriageRecord&) = default;
};

// The links of a person that the vault loader did not resolve.
struct UnresolvedLinks {
  std::vector<UnresolvedParentSet> parents;
  std::vector<UnresolvedParentSet> adoptive_parents;
  std::vector<UnresolvedParentSet> step_parents;
  std::vector<UnresolvedParentSet> foster_parents;
  std::vector<MarriageRecord> marriages;
  bool empty() const {
    return parents.empty() && adoptive_parents.empty() && step_parents.empty() && foster_parents.empty() &&
           marriages.empty();
  }
  friend bool operator==(const UnresolvedLinks&, const UnresolvedLinks&) = default;
};

// An area marked on a photo of the person: the photo file and the box.
struct PhotoTag {
  std::string photo;
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;
  ExtraKeys extra;
  // Floats compare bit for bit (so NaN equals NaN).
  friend bool operator==(const PhotoTag& a, const PhotoTag& b);
};

struct Person {
  std::string id;  // `gedcom_id` as written
  PooledText display_name;
  PooledText given_name;  // as written (may be blank)
  PooledText married_surname;
  PooledText birth_surname;
  PooledText nickname;        // as written
  PooledText name_prefix;     // as written
  PooledText name_suffix;     // as written
  PooledText surname_prefix;  // as written
  std::optional<Event> birth;
  Boxed<Event> death;         // many persons have none
  std::vector<Event> events;  // other events; birth and death are not in it
  std::vector<Attribute> attributes;
  Sparse<std::vector<Citation>> citations;
  Sparse<std::vector<Relation>> relations;
  Sparse<std::vector<std::string>> aliases;
  std::vector<std::string> tags;
  Sparse<std::vector<std::string>> media;
  Sparse<std::vector<PhotoTag>> photo_tags;  // as read, without the extra key `type`
  // Filled by the vault loader.
  std::vector<std::string> parent_families;
  std::vector<std::string> own_families;
  Sparse<UnresolvedLinks> unresolved_links;
  // The note body as the loader hands it over (none when it has none).
  std::optional<std::string> body;
  PooledText restriction;  // as written
  ExtraKeys extra;         // undeclared front-matter keys, without `type`
  Sex sex = Sex::Unknown;
  bool research = false;
  bool no_descendants = false;
  friend bool operator==(const Person&, const Person&) = default;
};

}  // namespace zr
