#include "reports/family_sheet.h"

#include <fmt/format.h>

#include "model/tree_lookup.h"
#include "reports/labels.h"
#include "text/text.h"

namespace zr::reports {

std::vector<ReportLine> build_family_sheet_lines(const Tree& view, std::string_view id) {
  std::vector<ReportLine> lines;
  lines.push_back({"Family Group Sheet", std::nullopt, 18, 0, true});
  const Person* subject = find_person(view, id);
  if (subject == nullptr || subject->own_families.empty()) {
    lines.push_back({format_person_label(view, id), std::nullopt, 12, 0, true});
    return lines;
  }
  for (std::size_t position = 0; position < subject->own_families.size(); ++position) {
    if (view.families.empty()) break;
    const Family* family = find_family(view, subject->own_families[position]);
    if (family == nullptr) continue;
    if (position != 0) lines.push_back({"", std::nullopt, 6, 0, false});
    for (const auto& partner : {first_partner(*family), second_partner(*family)}) {
      if (partner) lines.push_back({format_person_label(view, *partner), std::nullopt, 12, 0, true});
    }
    for (const Event& event : family->events) {
      if (event.kind != EventKind::Marriage) continue;
      const std::string married = fmt::format("married {} {}", event.date.value_or(""),
                                              event.place ? std::string_view(event.place->name) : std::string_view());
      lines.push_back({std::string(text::trim(married)), std::nullopt, 10, 4, false});
      break;
    }
    if (family->children.empty()) continue;
    lines.push_back({"Children:", std::nullopt, 10, 4, true});
    std::size_t number = 0;
    for (const std::string& child : family->children) {
      lines.push_back({fmt::format("{}. {}", ++number, format_person_label(view, child)), std::nullopt, 10, 8, false});
    }
  }
  return lines;
}

}  // namespace zr::reports
