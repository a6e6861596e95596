#pragma once
// Place texts and place links as the model's place references.
#include <optional>
#include <string_view>

#include "model/model.h"

namespace zr::display {

// A place text or place link as a `PlaceRef`: an aliased link to "L" and
// digits carries the identity; none when the name would be blank.
std::optional<PlaceRef> wiki_link_to_ref(std::string_view text);
// The same reference as a pooled value. Each thread remembers the texts it
// met lately: a vault names its few places over and over.
Pooled<PlaceRef> pooled_place_ref(std::string_view text);

}  // namespace zr::display
