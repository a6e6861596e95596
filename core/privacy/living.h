#pragma once
// Who counts as living in what leaves the program, and the stub that stands
// in such a person's place.
#include <cstdint>

#include "model/model.h"

namespace zr::privacy {

// Living: no death event, and a birth date text whose year (through the
// year-of-date hook) lies less than 100 years before `current_year`. Any
// death event, even an empty one, makes the person not living; so does a
// birth without a date text or without a year in it.
bool is_living(const Person& person, std::int32_t current_year);

// A person that keeps only the identity, the family links, the research flag
// and the sex; named "Living" (the display name translated), nothing else.
Person make_living_stub(const Person& person);

}  // namespace zr::privacy
