#pragma once
// The tree model: records built by the person builder and the vault loader,
// read by everything after. The person-records work completes these records.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zr {

enum class Sex : std::uint8_t { Male = 0, Female = 1, Unknown = 2 };

// Fixed numbering: readers index their own tables by it.
enum class EventKind : std::uint8_t {
  Birth, Death, Burial, Cremation, Marriage, Divorce, Baptism, Emigration, Immigration,
  Naturalization, Graduation, Retirement, Census, Adoption, Engagement, MarriageBann,
  MarriageContract, MarriageLicense, MarriageSettlement, Separation, Annulment, Residence,
  Will, Probate, Confirmation, FirstCommunion, Blessing, BarMitzvah, BasMitzvah, Ordination,
  Other,
};
inline constexpr int kEventKindCount = 31;

// A place as an event, fact or marriage entry names it.
struct PlaceRef {
  std::string name;               // never blank
  std::optional<std::string> id;  // "L" and digits, when written as an aliased link
  friend bool operator==(const PlaceRef&, const PlaceRef&) = default;
};

struct Event {
  EventKind kind = EventKind::Other;
  std::optional<std::string> label;
  std::optional<std::string> date;
  std::optional<PlaceRef> place;
};

struct Person {
  std::string id;
  std::optional<std::string> display_name;
  std::optional<std::string> given_name;
  std::optional<std::string> married_surname;
  std::optional<std::string> birth_surname;
  Sex sex = Sex::Unknown;
  std::optional<Event> birth;
  std::optional<Event> death;
};

}  // namespace zr
