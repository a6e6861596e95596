#pragma once
// Source citations under the structure that owns them: a pointer to the
// source record when the tree holds the source, else the citation's text.
#include <vector>

#include "exporter/gedcom_writer.h"
#include "model/model.h"

namespace zr::exporter {

// Each citation at `level` (1 for a record's own, 2 for an event's), its
// PAGE, EVEN/ROLE, DATA, QUAY and NOTE below it. A reference to a source the
// tree does not hold is written as the free text of the identity, so that no
// pointer leads nowhere.
void gedcom_write_citations(GedcomWriter& w, const std::vector<Citation>& citations, unsigned level);

}  // namespace zr::exporter
