#pragma once
// Person display names and the husband/wife order of a couple.
#include <optional>
#include <string>
#include <string_view>

#include "model/model.h"
#include "model/tree.h"

namespace zr::display {

// The process-wide name style: off is the standard style, on the
// birth-surname style. Off at start; nothing in the program turns it on.
bool name_style_flag();
void set_name_style_flag(bool on);

// A person's display name in the given style (possibly empty).
std::string person_display_name(const Person& person, bool birth_surname_style);

// The display name of the person under `id` (exact key), in the style of
// `name_style_flag`; else `id` with every leading and trailing at-sign removed.
std::string display_name_for_id(const Tree& tree, std::string_view id);

// The husband and wife slots of a couple; each holds one of the given
// identities, unchanged, or nothing.
struct CoupleOrder {
  std::optional<std::string_view> husband;
  std::optional<std::string_view> wife;
  friend bool operator==(const CoupleOrder&, const CoupleOrder&) = default;
};

// A male partner goes first and a female one second; otherwise the given
// order stands. A partner who is not in the tree counts as of unknown sex.
CoupleOrder order_couple(const Tree& tree, std::optional<std::string_view> first,
                         std::optional<std::string_view> second);

}  // namespace zr::display
