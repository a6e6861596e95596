/*
 * Maps each event and attribute kind to the word that names it in an entry, and each event kind
 * also to its fixed English name, through one constant table per enumeration. A kind is turned
 * into text by indexing its table with the kind's number, and text is turned back into a kind by
 * scanning the table's words. Both directions read the same rows, so a word returned for a kind
 * always maps back to that kind. Photo-tag equality is also defined here, comparing its box
 * coordinates bit for bit.
 */
#include "model/model.h"

#include <array>
#include <bit>

#include "model/kind_rows.h"

namespace zr {
namespace {

// `word` is the lowercase key that `event_kind_from_word` matches; `english` is the display name,
// which can differ from the word beyond case, as "bas_mitzvah" and "Bat Mitzvah" do.
struct EventKindRow {
  EventKind kind;
  std::string_view word;
  std::string_view english;
};

// Rows must follow EventKind's numbering exactly, because `row_of` reads row i for kind i; the two
// checks below reject a row that is missing, extra or out of place.
constexpr auto kEventKinds = std::to_array<EventKindRow>({
    {.kind = EventKind::Birth, .word = "birth", .english = "Birth"},
    {.kind = EventKind::Death, .word = "death", .english = "Death"},
    {.kind = EventKind::Burial, .word = "burial", .english = "Burial"},
    {.kind = EventKind::Cremation, .word = "cremation", .english = "Cremation"},
    {.kind = EventKind::Marriage, .word = "marriage", .english = "Marriage"},
    {.kind = EventKind::Divorce, .word = "divorce", .english = "Divorce"},
    {.kind = EventKind::Baptism, .word = "baptism", .english = "Baptism"},
    {.kind = EventKind::Emigration, .word = "emigration", .english = "Emigration"},
    {.kind = EventKind::Immigration, .word = "immigration", .english = "Immigration"},
    {.kind = EventKind::Naturalization, .word = "naturalization", .english = "Naturalization"},
    {.kind = EventKind::Graduation, .word = "graduation", .english = "Graduation"},
    {.kind = EventKind::Retirement, .word = "retirement", .english = "Retirement"},
    {.kind = EventKind::Census, .word = "census", .english = "Census"},
    {.kind = EventKind::Adoption, .word = "adoption", .english = "Adoption"},
    {.kind = EventKind::Engagement, .word = "engagement", .english = "Engagement"},
    {.kind = EventKind::MarriageBann, .word = "marriage_bann", .english = "Marriage Banns"},
    {.kind = EventKind::MarriageContract, .word = "marriage_contract", .english = "Marriage Contract"},
    {.kind = EventKind::MarriageLicense, .word = "marriage_license", .english = "Marriage License"},
    {.kind = EventKind::MarriageSettlement, .word = "marriage_settlement", .english = "Marriage Settlement"},
    {.kind = EventKind::Separation, .word = "separation", .english = "Separation"},
    {.kind = EventKind::Annulment, .word = "annulment", .english = "Annulment"},
    {.kind = EventKind::Residence, .word = "residence", .english = "Residence"},
    {.kind = EventKind::Will, .word = "will", .english = "Will"},
    {.kind = EventKind::Probate, .word = "probate", .english = "Probate"},
    {.kind = EventKind::Confirmation, .word = "confirmation", .english = "Confirmation"},
    {.kind = EventKind::FirstCommunion, .word = "first_communion", .english = "First Communion"},
    {.kind = EventKind::Blessing, .word = "blessing", .english = "Blessing"},
    {.kind = EventKind::BarMitzvah, .word = "bar_mitzvah", .english = "Bar Mitzvah"},
    {.kind = EventKind::BasMitzvah, .word = "bas_mitzvah", .english = "Bat Mitzvah"},
    {.kind = EventKind::Ordination, .word = "ordination", .english = "Ordination"},
    {.kind = EventKind::Other, .word = "other", .english = "Other"},
});
static_assert(kEventKinds.size() == kEventKindCount, "one row per EventKind");
static_assert(rows_in_kind_order(kEventKinds, &EventKindRow::kind), "row i holds EventKind i");

struct AttributeKindRow {
  AttributeKind kind;
  std::string_view word;
};

// Positional initializers: the first member is the kind and the second the word, kept in
// AttributeKind's order for the same indexing as the event table.
constexpr auto kAttributeKinds = std::to_array<AttributeKindRow>({
    {AttributeKind::Occupation, "occupation"},
    {AttributeKind::Residence, "residence"},
    {AttributeKind::Education, "education"},
    {AttributeKind::NationalOrigin, "national_origin"},
    {AttributeKind::Religion, "religion"},
    {AttributeKind::PhysicalDescription, "physical_description"},
    {AttributeKind::NobilityTitle, "nobility_title"},
    {AttributeKind::SocialSecurityNumber, "social_security_number"},
    {AttributeKind::CountOfChildren, "count_of_children"},
    {AttributeKind::CountOfMarriages, "count_of_marriages"},
    {AttributeKind::CasteName, "caste_name"},
    {AttributeKind::Possessions, "possessions"},
    {AttributeKind::NationalIdNumber, "national_id_number"},
    {AttributeKind::Fact, "fact"},
    {AttributeKind::Other, "other"},
});
static_assert(kAttributeKinds.size() == kAttributeKindCount, "one row per AttributeKind");
static_assert(rows_in_kind_order(kAttributeKinds, &AttributeKindRow::kind), "row i holds AttributeKind i");

// A row of `rows` by its kind; the last row (other) for a number past the end.
template <class Row, std::size_t N, class Kind>
const Row& row_of(const std::array<Row, N>& rows, Kind kind) {
  // A number outside the enumeration falls back to the last row, which the checks prove is Other.
  // For example, with 31 event rows, an EventKind cast from 200 gives i = 200, which is past the
  // end, so its word is "other".
  const auto i = static_cast<std::size_t>(kind);
  return i < N ? rows[i] : rows.back();
}

// The kind whose word is `w`, compared byte for byte.
template <class Row, std::size_t N>
auto find_word(const std::array<Row, N>& rows, std::string_view w) -> std::optional<decltype(Row::kind)> {
  // A linear scan that stops at the first equal word. The match is case-sensitive, so "Birth"
  // finds no kind and yields nullopt, while "birth" yields EventKind::Birth.
  for (const Row& row : rows) {
    if (row.word == w) return row.kind;
  }
  return std::nullopt;
}

}  // namespace

std::string_view event_kind_word(EventKind kind) { return row_of(kEventKinds, kind).word; }

std::string_view event_kind_english_name(EventKind kind) { return row_of(kEventKinds, kind).english; }

std::optional<EventKind> event_kind_from_word(std::string_view word) { return find_word(kEventKinds, word); }

std::string_view attribute_kind_word(AttributeKind kind) { return row_of(kAttributeKinds, kind).word; }

std::optional<AttributeKind> attribute_kind_from_word(std::string_view word) {
  return find_word(kAttributeKinds, word);
}

bool operator==(const PhotoTag& a, const PhotoTag& b) {
  // Bit patterns are compared instead of float values, so a NaN equals an identical NaN; likewise,
  // 0.0 and -0.0 count as different because their bits differ.
  auto same = [](float x, float y) { return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y); };
  return a.photo == b.photo && same(a.x, b.x) && same(a.y, b.y) && same(a.w, b.w) && same(a.h, b.h) &&
         a.extra == b.extra;
}

}  // namespace zr
