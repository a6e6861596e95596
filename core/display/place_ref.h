#pragma once
// Place texts and place links as the model's place references.
#include <optional>
#include <string_view>

#include "model/model.h"

namespace zr::display {

// A place text or place link as a `PlaceRef`: an aliased link to "L" and
// digits carries the identity; none when the name would be blank.
std::optional<PlaceRef> wiki_link_to_ref(std::string_view text);

}  // namespace zr::display
