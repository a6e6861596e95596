#pragma once
// The place of an event or fact: its PLAC line, completed with the region
// and country the place index knows when the text does not name them
// already, and its MAP structure when the coordinates are known.
#include <string>
#include <string_view>
#include <unordered_map>

#include "exporter/export_context.h"

namespace zr::exporter {

// The shortest decimal text that reads back to the same value, plain, with
// no fractional part for a whole value; -0.0 is written as 0.
std::string coordinate_text(double degrees);

class PlaceLines {
 public:
  explicit PlaceLines(const ExportContext& context) : context_(context) {}

  // "2 PLAC" and, with coordinates, "3 MAP" with "4 LATI" and "4 LONG". The
  // text is trimmed and looked up exactly. `place_text` must outlive the
  // writer: the lines of each text are made once and kept under it.
  void write(std::string& out, std::string_view place_text);

 private:
  std::string lines_of(std::string_view place) const;

  const ExportContext& context_;
  // Trimmed place text -> its lines; a tree uses few texts many times.
  std::unordered_map<std::string_view, std::string> lines_;
};

// One place written with a context of its own.
void gedcom_write_place(std::string& out, std::string_view place_text, const ExportContext& context);

}  // namespace zr::exporter
