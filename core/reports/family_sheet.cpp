/*
 * Lists, for each own family of the subject, both partners, the date and place of the first
 * marriage event, and the numbered children. A subject that is missing, or that has no own
 * families, gets only its label under the title.
 */
#include "reports/family_sheet.h"

#include <fmt/format.h>

#include "model/tree_lookup.h"
#include "reports/labels.h"
#include "text/text.h"

namespace zr::reports {

std::vector<ReportLine> build_family_sheet_lines(const Tree& view, std::string_view id) {
  std::vector<ReportLine> lines;
  lines.push_back({.text = "Family Group Sheet", .size = 18, .bold = true});
  const Person* subject = find_person(view, id);
  if (subject == nullptr || subject->own_families.empty()) {
    lines.push_back({.text = format_person_label(view, id), .size = 12, .bold = true});
    return lines;
  }
  for (std::size_t position = 0; position < subject->own_families.size(); ++position) {
    // An empty family table makes every lookup fail, so the loop stops.
    if (view.families.empty()) break;
    const Family* family = find_family(view, subject->own_families[position]);
    if (family == nullptr) continue;
    // The gap depends on the position in the list, not on the unions printed, so a skipped first
    // family still leaves a gap before the next one.
    if (position != 0) lines.push_back({.text = "", .size = 6});
    for (const auto& partner : {first_partner(*family), second_partner(*family)}) {
      if (partner) lines.push_back({.text = format_person_label(view, *partner), .size = 12, .bold = true});
    }
    for (const Event& event : family->events) {
      if (event.kind != EventKind::Marriage) continue;
      const std::string married = fmt::format("married {} {}", event.date.value_or(""),
                                              event.place ? std::string_view(event.place->name) : std::string_view());
      // Trimming drops the trailing space left when there is no place: "married 1850 " becomes
      // "married 1850".
      lines.push_back({.text = std::string(text::trim(married)), .size = 10, .indent = 4});
      break;
    }
    if (family->children.empty()) continue;
    lines.push_back({.text = "Children:", .size = 10, .indent = 4, .bold = true});
    std::size_t number = 0;
    // Children are numbered from 1 in the family's own order, and the count starts again for each
    // family.
    for (const std::string& child : family->children) {
      lines.push_back(
          {.text = fmt::format("{}. {}", ++number, format_person_label(view, child)), .size = 10, .indent = 8});
    }
  }
  return lines;
}

}  // namespace zr::reports
