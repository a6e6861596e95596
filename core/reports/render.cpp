/*
 * Maps each report kind to its name and its builder with switches. render_report first rejects a
 * person who is absent from the view. It then builds the title from the product display name and
 * the report name. Finally it either sends a line list to the text-page renderer or passes that
 * title to the chart or book builder.
 */
#include "reports/render.h"

#include <fmt/format.h>

#include "config/product_identity.h"
#include "model/tree_lookup.h"
#include "reports/ancestors.h"
#include "reports/descendants.h"
#include "reports/family_book.h"
#include "reports/family_sheet.h"
#include "reports/fan.h"
#include "reports/pdf_writer.h"
#include "reports/pedigree.h"
#include "reports/summary.h"
#include "reports/text_pages.h"

namespace zr::reports {

std::string_view report_name(ReportKind kind) {
  switch (kind) {
    case ReportKind::FamilySheet: return "Family Group Sheet";
    case ReportKind::Ahnentafel: return "Ahnentafel";
    case ReportKind::Register: return "Descendant register";
    case ReportKind::Pedigree: return "Pedigree chart";
    case ReportKind::Summary: return "Individual summary";
    case ReportKind::Fan: return "Fan chart";
    case ReportKind::Book: return "Family book";
  }
  // Reached only for a value outside the enumerators, which gets an empty name.
  return {};
}

std::string document_title(ReportKind kind) {
  return fmt::format("{} \xE2\x80\x94 {}", product_identity().display_name, report_name(kind));
}

std::string render_report(ReportKind kind, const Tree& view, std::string_view person_id) {
  // The person is checked before any fonts are loaded, so an unknown id does no work and yields an
  // empty string.
  if (find_person(view, person_id) == nullptr) return {};
  const std::string title = document_title(kind);
  switch (kind) {
    case ReportKind::FamilySheet: return render_text_report(title, build_family_sheet_lines(view, person_id));
    case ReportKind::Ahnentafel: return render_text_report(title, build_ahnentafel_lines(view, person_id));
    case ReportKind::Register: return render_text_report(title, build_register_lines(view, person_id));
    case ReportKind::Summary: return render_text_report(title, build_summary_lines(view, person_id));
    case ReportKind::Pedigree: {
      // Pedigree is the only kind assembled here. Fonts are loaded on each call, and the single
      // landscape page is wrapped in a titled document.
      const ReportFonts fonts = load_report_fonts();
      return write_pdf(Document{title, {build_pedigree_page(view, person_id, fonts)}});
    }
    case ReportKind::Fan: return build_fan_chart_page(view, person_id, title);
    case ReportKind::Book: return assemble_family_book(view, person_id, title);
  }
  return {};
}

}  // namespace zr::reports
