/*
 * Holds the constant table of export formats and picks a row by file extension, ignoring ASCII
 * letter case and falling back to the first row.
 */
#include "exporter/exporter_table.h"

#include <algorithm>
#include <array>

#include "exporter/gedcom.h"
#include "text/text.h"

namespace zr::exporter {
namespace {

constexpr std::array kExporters = {
    ExporterDef{.id = "gedcom", .label_key = "action.export_gedcom", .extension = "ged", .export_fn = &write_gedcom},
};

}  // namespace

std::span<const ExporterDef> exporter_table() { return kExporters; }

const ExporterDef& choose_exporter(std::optional<std::string_view> extension) {
  if (extension) {
    for (const ExporterDef& def : kExporters) {
      // A path ending in ".GED" still chooses the gedcom row, because only ASCII case is ignored.
      if (text::equal_ignoring_ascii_case(def.extension, *extension)) return def;
    }
  }
  return kExporters.front();
}

}  // namespace zr::exporter
