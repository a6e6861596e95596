#include "model/model.h"

#include <array>
#include <bit>

#include "model/kind_rows.h"

namespace zr {
namespace {

struct EventKindRow {
  EventKind kind;
  std::string_view word;
  std::string_view english;
};

constexpr auto kEventKinds = std::to_array<EventKindRow>({
    {EventKind::Birth, "birth", "Birth"},
    {EventKind::Death, "death", "Death"},
    {EventKind::Burial, "burial", "Burial"},
    {EventKind::Cremation, "cremation", "Cremation"},
    {EventKind::Marriage, "marriage", "Marriage"},
    {EventKind::Divorce, "divorce", "Divorce"},
    {EventKind::Baptism, "baptism", "Baptism"},
    {EventKind::Emigration, "emigration", "Emigration"},
    {EventKind::Immigration, "immigration", "Immigration"},
    {EventKind::Naturalization, "naturalization", "Naturalization"},
    {EventKind::Graduation, "graduation", "Graduation"},
    {EventKind::Retirement, "retirement", "Retirement"},
    {EventKind::Census, "census", "Census"},
    {EventKind::Adoption, "adoption", "Adoption"},
    {EventKind::Engagement, "engagement", "Engagement"},
    {EventKind::MarriageBann, "marriage_bann", "Marriage Banns"},
    {EventKind::MarriageContract, "marriage_contract", "Marriage Contract"},
    {EventKind::MarriageLicense, "marriage_license", "Marriage License"},
    {EventKind::MarriageSettlement, "marriage_settlement", "Marriage Settlement"},
    {EventKind::Separation, "separation", "Separation"},
    {EventKind::Annulment, "annulment", "Annulment"},
    {EventKind::Residence, "residence", "Residence"},
    {EventKind::Will, "will", "Will"},
    {EventKind::Probate, "probate", "Probate"},
    {EventKind::Confirmation, "confirmation", "Confirmation"},
    {EventKind::FirstCommunion, "first_communion", "First Communion"},
    {EventKind::Blessing, "blessing", "Blessing"},
    {EventKind::BarMitzvah, "bar_mitzvah", "Bar Mitzvah"},
    {EventKind::BasMitzvah, "bas_mitzvah", "Bat Mitzvah"},
    {EventKind::Ordination, "ordination", "Ordination"},
    {EventKind::Other, "other", "Other"},
});
static_assert(kEventKinds.size() == kEventKindCount, "one row per EventKind");
static_assert(rows_in_kind_order(kEventKinds, &EventKindRow::kind), "row i holds EventKind i");

struct AttributeKindRow {
  AttributeKind kind;
  std::string_view word;
};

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
  const auto i = static_cast<std::size_t>(kind);
  return i < N ? rows[i] : rows.back();
}

// The kind whose word is `w`, compared byte for byte.
template <class Row, std::size_t N>
auto find_word(const std::array<Row, N>& rows, std::string_view w) -> std::optional<decltype(Row::kind)> {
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
  auto same = [](float x, float y) { return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y); };
  return a.photo == b.photo && same(a.x, b.x) && same(a.y, b.y) && same(a.w, b.w) && same(a.h, b.h) &&
         a.extra == b.extra;
}

}  // namespace zr
