#pragma once
// The report table: one row per report the `report` command offers, in the
// order the usage text lists them.
#include <span>
#include <string>
#include <string_view>

#include "model/tree.h"
#include "reports/report_kind.h"

namespace zr::reports {

// Lays the report out for the person of the view; empty when there is
// nothing to render.
using RenderFn = std::string (*)(const Tree& view, std::string_view person_id);

struct ReportDef {
  std::string_view id;               // the word on the command line
  std::string_view action_key;       // UI-string key of the menu action
  std::string_view description_key;  // UI-string key of the one-line description
  std::string_view default_file;     // default PDF file name
  RenderFn render;
  ReportKind kind;
};

std::span<const ReportDef> report_table();

// The row whose id equals `id` exactly; none otherwise.
const ReportDef* find_report(std::string_view id);

}  // namespace zr::reports
