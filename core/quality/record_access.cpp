/*
 * Reads the years of events and the present partners of a family for the checks.
 */
#include "quality/record_access.h"

#include "dates/dates.h"

namespace zr::quality {

std::optional<std::int32_t> event_year(const Event& event) {
  if (!event.date) return std::nullopt;
  return dates::hooked_year_of_date(*event.date);
}

std::optional<std::int32_t> event_year(const std::optional<Event>& event) {
  return event ? event_year(*event) : std::nullopt;
}

std::optional<std::int32_t> event_year(const Boxed<Event>& event) { return event ? event_year(*event) : std::nullopt; }

FamilyPartners::FamilyPartners(const Family& family) {
  // An empty first partner text counts as absent, while the second is absent only when unset, so
  // count_ ends at zero, one or two.
  if (!family.partner_a.empty()) ids_[count_++] = &family.partner_a;
  if (family.partner_b) ids_[count_++] = &*family.partner_b;
}

}  // namespace zr::quality
