#include "model/model.h"

#include <array>
#include <bit>

namespace zr {
namespace {

constexpr std::array<std::string_view, kEventKindCount> kEventWords = {
    "birth",
    "death",
    "burial",
    "cremation",
    "marriage",
    "divorce",
    "baptism",
    "emigration",
    "immigration",
    "naturalization",
    "graduation",
    "retirement",
    "census",
    "adoption",
    "engagement",
    "marriage_bann",
    "marriage_contract",
    "marriage_license",
    "marriage_settlement",
    "separation",
    "annulment",
    "residence",
    "will",
    "probate",
    "confirmation",
    "first_communion",
    "blessing",
    "bar_mitzvah",
    "bas_mitzvah",
    "ordination",
    "other",
};

constexpr std::array<std::string_view, kAttributeKindCount> kAttributeWords = {
    "occupation",
    "residence",
    "education",
    "national_origin",
    "religion",
    "physical_description",
    "nobility_title",
    "social_security_number",
    "count_of_children",
    "count_of_marriages",
    "caste_name",
    "possessions",
    "national_id_number",
    "fact",
    "other",
};

template <class Kind, std::size_t N>
std::optional<Kind> find_word(const std::array<std::string_view, N>& words, std::string_view w) {
  for (std::size_t i = 0; i < N; ++i) {
    if (words[i] == w) return static_cast<Kind>(i);
  }
  return std::nullopt;
}

}  // namespace

std::string_view event_kind_word(EventKind kind) {
  auto i = static_cast<std::size_t>(kind);
  return i < kEventWords.size() ? kEventWords[i] : kEventWords.back();
}

std::optional<EventKind> event_kind_from_word(std::string_view word) { return find_word<EventKind>(kEventWords, word); }

std::string_view attribute_kind_word(AttributeKind kind) {
  auto i = static_cast<std::size_t>(kind);
  return i < kAttributeWords.size() ? kAttributeWords[i] : kAttributeWords.back();
}

std::optional<AttributeKind> attribute_kind_from_word(std::string_view word) {
  return find_word<AttributeKind>(kAttributeWords, word);
}

bool operator==(const PhotoTag& a, const PhotoTag& b) {
  auto same = [](float x, float y) { return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y); };
  return a.photo == b.photo && same(a.x, b.x) && same(a.y, b.y) && same(a.w, b.w) && same(a.h, b.h) &&
         a.extra == b.extra;
}

}  // namespace zr
