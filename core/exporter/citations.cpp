/*
 * Writes each citation as GEDCOM lines: a SOUR line at the given level, then PAGE, EVEN with ROLE,
 * DATA with DATE and TEXT, QUAY and NOTE below it. Source pointers come from the writer's pointer
 * table, so the table must be filled before citations are written.
 */
#include "exporter/citations.h"

#include "exporter/text_values.h"
#include "text/text.h"

namespace zr::exporter {
namespace {

void write_source_line(GedcomWriter& w, const CitationSource& source, unsigned level) {
  // A reference resolves to a pointer only when the table knows its source. Otherwise it falls
  // through to the text lines.
  if (source.is_reference()) {
    if (const std::string* pointer = w.pointers.source(source.text.str())) {
      put_line(w.out, level, "SOUR", *pointer);
      return;
    }
  }
  gedcom_write_whole_lines(w.out, level, "SOUR", source.text.str());
}

}  // namespace

void gedcom_write_citations(GedcomWriter& w, const std::vector<Citation>& citations, unsigned level) {
  std::string& out = w.out;
  for (const Citation& c : citations) {
    write_source_line(w, c.source, level);
    put_line_if(out, level + 1, "PAGE", c.page);
    // ROLE is written only under EVEN, so a blank event also drops the role.
    if (c.event && !text::is_blank(*c.event)) {
      put_line(out, level + 1, "EVEN", *c.event);
      put_line_if(out, level + 2, "ROLE", c.role);
    }
    // The DATA tag appears only when a date or a text is present.
    if (c.date || c.text) {
      put_tag(out, level + 1, "DATA");
      // A citation leaves out a blank date; an event writes it as stored.
      put_line_if(out, level + 2, "DATE", c.date);
      put_text_block_if(out, level + 2, "TEXT", c.text);
    }
    // The quality indexes the digit string, so quality 2 writes "QUAY 2". kQualityUnknown and
    // above write no QUAY line.
    if (c.quality < kQualityUnknown) put_line(out, level + 1, "QUAY", std::string_view(&"0123"[c.quality], 1));
    put_text_block_if(out, level + 1, "NOTE", c.note);
  }
}

}  // namespace zr::exporter
