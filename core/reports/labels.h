#pragma once
// The one-line label every report prints for a person.
#include <string>
#include <string_view>

#include "model/tree.h"

namespace zr::reports {

// For a person of the view: the display name, then "  (b. … – d. …)" with
// the person's life texts when there are any. For an identity the view
// lacks: the identity without its leading and trailing at-signs.
std::string format_person_label(const Tree& view, std::string_view id);

}  // namespace zr::reports
