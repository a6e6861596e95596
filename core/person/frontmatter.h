#pragma once
// Person front matter (subsystem 2): PersonFrontmatter and its reader, the
// strict marriage, photo-tag and parent-set entries and the lenient event,
// fact, citation and relation entries.
//
// The front-matter records hold every text as written (untrimmed; a blank
// text is a text). The lenient entry records hold their texts trimmed and
// drop blank ones (except `with`).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/model.h"
#include "yaml/node_reader.h"
#include "yaml/value.h"

namespace zr::person {

using yaml::ExtraKeys;
using yaml::YamlValue;

// ---------------------------------------------------------------------------
// Lenient entries: events, facts, citations, relations.

struct CitationFm {
  std::optional<std::string> source;  // `source`, else `id`
  std::optional<std::string> page;
  std::optional<std::string> certainty;
  std::optional<std::string> note;
  std::optional<std::string> date;
  std::optional<std::string> text;
  std::optional<std::string> event;
  std::optional<std::string> role;
  ExtraKeys extra;  // every other string key except `id`
  friend bool operator==(const CitationFm&, const CitationFm&) = default;
};

// One entry of `events` or `facts` (or of a marriage entry's `events`).
struct EventFm {
  std::vector<std::string> with;  // as written: not trimmed, empty texts kept
  std::vector<CitationFm> sources;
  std::optional<std::string> kind;
  std::optional<std::string> type;
  std::optional<std::string> date;
  std::optional<std::string> place;
  std::optional<std::string> value;
  std::optional<std::string> note;
  std::optional<std::string> cause;
  std::optional<std::string> age;
  std::optional<std::string> agency;
  std::optional<std::string> address;
  ExtraKeys extra;  // every other string key
  friend bool operator==(const EventFm&, const EventFm&) = default;
};

struct RelationFm {
  std::optional<std::string> kind;
  std::optional<std::string> person;
  std::optional<std::string> note;
  ExtraKeys extra;  // every other string key except `type`
  friend bool operator==(const RelationFm&, const RelationFm&) = default;
};

// The text of a scalar: a string as written, "true"/"false", a number's
// yaml_number_text; none for null, sequence, mapping and tagged values.
std::optional<std::string> scalar_to_text(const YamlValue& v);
// The trimmed, non-blank text of a plain string key of a mapping, or none.
std::optional<std::string> get_trimmed_scalar(const yaml::Mapping& m, std::string_view key);

// The pairs (key text, copy of the value) from which an entry's `extra` is
// built, in document order: string keys (tags looked through) other than the
// keys the entry reads; a relation's `type` is dropped afterwards.
using ExtraPairs = std::vector<std::pair<std::string, YamlValue>>;
ExtraPairs filter_event_extra_keys(const yaml::Mapping& m);
ExtraPairs filter_citation_extra_keys(const yaml::Mapping& m);
ExtraPairs filter_relation_extra_keys(const yaml::Mapping& m);

std::optional<EventFm> read_event_fm(const YamlValue& item);
std::optional<CitationFm> read_citation_fm(const YamlValue& item);
std::optional<RelationFm> read_relation_fm(const YamlValue& item);
std::vector<CitationFm> collect_citation_list(const yaml::Sequence& items);

// Read the key's value whole as a YamlValue (only the YAML reader's errors
// pass through), then pick out the entries leniently.
yaml::Result<std::vector<EventFm>> read_event_list(const yaml::Reader& r);
yaml::Result<std::vector<CitationFm>> read_citation_list(const yaml::Reader& r);
yaml::Result<std::vector<RelationFm>> read_relation_list(const yaml::Reader& r);

// Lenient lists from a value already read (what the list readers do after
// reading the value): a tagged value is looked through; not a sequence: empty.
std::vector<EventFm> event_list_from_value(const YamlValue& v);
std::vector<CitationFm> citation_list_from_value(const YamlValue& v);
std::vector<RelationFm> relation_list_from_value(const YamlValue& v);

// ---------------------------------------------------------------------------
// Strict entries: parent sets, marriages, photo tags.

// A parent set: the texts of one set, as written.
using ParentSet = std::vector<std::string>;
using ParentSets = std::vector<ParentSet>;

struct MarriageFm {
  std::string spouse;                 // as written; empty when absent
  std::optional<std::string> union_;  // key `union`
  std::vector<EventFm> events;
  std::vector<CitationFm> sources;
  std::optional<std::string> note;
  std::vector<std::string> media;
  std::optional<std::string> married;
  std::optional<std::string> married_place;
  std::optional<std::string> divorced;
  std::optional<std::string> divorced_place;
  std::optional<std::string> annulled;
  std::optional<std::string> annulled_place;
  std::optional<std::string> married_note;
  std::optional<std::string> divorced_note;
  std::optional<std::string> annulled_note;
  std::vector<CitationFm> married_sources;
  std::vector<CitationFm> divorced_sources;
  std::vector<CitationFm> annulled_sources;
  ExtraKeys extra;
  friend bool operator==(const MarriageFm&, const MarriageFm&) = default;
};

// One entry of `photo_tags`: the model's record, read as written.
using PhotoTagFm = PhotoTag;

// One of the three forms of `Repr`; else "data did not match any variant of
// untagged enum Repr" (unplaced: the record gives it its position).
yaml::Result<ParentSets> read_parent_sets(const yaml::Reader& r);
// The field that the key of one entry (MarriageFm, PhotoTagFm) selects, by
// its name, or the key's text for any other key.
yaml::Result<yaml::KeyName> identify_marriage_fm_key(const yaml::Reader& key);
yaml::Result<yaml::KeyName> identify_photo_tag_fm_key(const yaml::Reader& key);
yaml::Result<std::vector<MarriageFm>> read_marriage_list(const yaml::Reader& r);
yaml::Result<MarriageFm> read_marriage_fm(const yaml::Reader& r);
yaml::Result<std::vector<PhotoTagFm>> read_photo_tag_list(const yaml::Reader& r);
yaml::Result<PhotoTagFm> read_photo_tag_fm(const yaml::Reader& r);

// ---------------------------------------------------------------------------
// The person front matter.

struct PersonFrontmatter {
  std::string gedcom_id;  // required (alternative key `id`)
  std::optional<YamlValue> aliases;
  std::optional<std::string> given;
  std::optional<std::string> surname;
  std::optional<std::string> maiden_name;
  std::optional<std::string> married_name;
  std::optional<std::string> nickname;
  std::optional<std::string> name_prefix;
  std::optional<std::string> name_suffix;
  std::optional<std::string> surname_prefix;
  std::string sex;                        // empty when absent
  std::optional<std::string> born;        // also `birth_date`
  std::optional<std::string> birthplace;  // also `birth_place`, `born_place`
  std::optional<std::string> died;        // also `death_date`
  std::optional<std::string> deathplace;  // also `death_place`, `died_place`
  std::optional<bool> deceased;
  std::optional<std::string> born_note;
  std::optional<std::string> died_note;
  std::optional<std::string> born_cause;
  std::optional<std::string> born_age;
  std::optional<std::string> born_agency;
  std::optional<std::string> born_address;
  std::optional<std::string> died_cause;
  std::optional<std::string> died_age;
  std::optional<std::string> died_agency;
  std::optional<std::string> died_address;
  std::optional<std::string> occupation;
  std::optional<std::string> religion;
  std::optional<std::string> education;
  std::optional<std::string> nationality;
  ParentSets parents;
  ParentSets adoptive_parents;
  ParentSets step_parents;
  ParentSets foster_parents;
  std::vector<MarriageFm> marriages;
  std::vector<RelationFm> relations;
  std::optional<std::string> restriction;
  std::optional<bool> research;
  std::optional<bool> no_descendants;
  std::vector<std::string> tags;
  std::vector<std::string> media;
  std::vector<PhotoTagFm> photo_tags;
  std::vector<EventFm> events;
  std::vector<EventFm> facts;
  std::vector<CitationFm> sources;
  std::vector<CitationFm> born_sources;
  std::vector<CitationFm> died_sources;
  ExtraKeys extra;  // every other key, `type` included
  friend bool operator==(const PersonFrontmatter&, const PersonFrontmatter&) = default;
};

// The field that the key of one entry selects, alternative keys included, by
// its name, or the key's text for a key the record does not declare; a key
// that is a sequence or mapping is "invalid type: ..., expected field
// identifier".
yaml::Result<yaml::KeyName> identify_person_frontmatter_key(const yaml::Reader& key);

// What a reading keeps of the key `type`, which names the note kind.
enum class NoteType : std::uint8_t {
  Kept,     // in `extra`, as any other undeclared key
  Dropped,  // left out of `extra` when reading it cannot fail (the builder drops it anyway)
};

// Reads the front matter at `root` (the reader carries the nesting budget).
yaml::Result<PersonFrontmatter> read_person_frontmatter(const yaml::Reader& root, NoteType type = NoteType::Kept);
// One typed reading of a parsed document (fresh tally, budget 128, document
// rules) — what the person pass calls after the generic reading. The same
// errors whatever `type` says.
yaml::Result<PersonFrontmatter> read_person_frontmatter(const yaml::Document& doc, NoteType type = NoteType::Kept);
// The same readings into a record the caller holds, which a large record
// need not then be moved out of; after an error it holds what was read.
yaml::Result<void> read_person_frontmatter(const yaml::Reader& root, PersonFrontmatter& out,
                                           NoteType type = NoteType::Kept);
yaml::Result<void> read_person_frontmatter(const yaml::Document& doc, PersonFrontmatter& out,
                                           NoteType type = NoteType::Kept);
// Parses and reads a front-matter text (tests, fuzzing).
yaml::Result<PersonFrontmatter> read_person_frontmatter(std::string_view text);

}  // namespace zr::person
