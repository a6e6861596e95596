#include "reports/labels.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "display/labels.h"
#include "display/names.h"
#include "model/tree_lookup.h"

namespace zr::reports {

std::string_view bare_identity(std::string_view id) {
  const std::size_t first = id.find_first_not_of('@');
  if (first == std::string_view::npos) return {};
  return id.substr(first, id.find_last_not_of('@') - first + 1);
}

std::string format_person_label(const Tree& view, std::string_view id) {
  const Person* person = find_person(view, id);
  if (person == nullptr) return std::string(bare_identity(id));
  std::string name = display::display_name_for_id(view, id);
  const std::vector<std::string> parts = display::life_years_lines(*person);
  if (parts.empty()) return name;
  return fmt::format("{}  ({})", name, fmt::join(parts, " \xE2\x80\x93 "));
}

}  // namespace zr::reports
