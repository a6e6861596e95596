#pragma once
// The exporter table: one row per file format the `export` command can
// write. GEDCOM is the only one, and the fallback for any output path.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "exporter/export_context.h"
#include "exporter/text_sink.h"
#include "model/tree.h"

namespace zr::exporter {

// Puts the complete file content for the view into the sink, in order;
// false when the sink refused a piece (the rest was not made).
using ExportFn = bool (*)(const Tree& view, const ExportContext& context, const TextSink& sink);

struct ExporterDef {
  std::string_view id;
  std::string_view label_key;  // UI-string key of the export action
  std::string_view extension;  // without the dot
  ExportFn export_fn;
};

std::span<const ExporterDef> exporter_table();

// The first row whose extension equals `extension` in any ASCII letter case;
// the first row of the table when there is none or no row matches.
const ExporterDef& choose_exporter(std::optional<std::string_view> extension);

}  // namespace zr::exporter
