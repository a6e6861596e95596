#include "reports/render.h"

namespace zr::reports {

std::string render_report(ReportKind, const Tree&, std::string_view) { return {}; }

}  // namespace zr::reports
