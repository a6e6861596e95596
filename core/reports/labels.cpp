/*
 * Builds the report label from the display name and life texts; an identity the view lacks falls
 * back to its trimmed form.
 */
#include "reports/labels.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "display/labels.h"
#include "display/names.h"
#include "model/tree_lookup.h"
#include "text/text.h"

namespace zr::reports {

std::string format_person_label(const Tree& view, std::string_view id) {
  const Person* person = find_person(view, id);
  if (person == nullptr) return std::string(text::trim_xref_ats(id));
  std::string name = display::display_name_for_id(view, id);
  const std::vector<std::string> parts = display::life_years_lines(*person);
  if (parts.empty()) return name;
  // Parts "b. 1900" and "d. 1970" give "Name  (b. 1900 – d. 1970)".
  return fmt::format("{}  ({})", name, fmt::join(parts, " \xE2\x80\x93 "));
}

}  // namespace zr::reports
