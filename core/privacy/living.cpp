#include "privacy/living.h"

#include "dates/dates.h"
#include "i18n/i18n.h"

namespace zr::privacy {

bool is_living(const Person& person, std::int32_t current_year) {
  if (person.death) return false;
  if (!person.birth || !person.birth->date) return false;
  const std::optional<std::int32_t> born = dates::hooked_year_of_date(*person.birth->date);
  if (!born) return false;
  // In 64 bits: a year far in the past or future must not wrap around.
  return static_cast<std::int64_t>(current_year) - *born < 100;
}

Person make_living_stub(const Person& person) {
  Person stub;
  stub.id = person.id;
  stub.display_name = i18n::translate("privacy.living");
  stub.given_name = "Living";
  stub.parent_families = person.parent_families;
  stub.own_families = person.own_families;
  stub.research = person.research;
  stub.sex = person.sex;
  return stub;
}

}  // namespace zr::privacy
