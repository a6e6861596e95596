#pragma once
// The GEDCOM 5.5.1 writer: the whole view of the tree as one lineage-linked
// UTF-8 file, made in runs of records and handed on as it is made. Header, then individuals, families,
// repositories and sources, each in byte order of their identities, then the
// trailer.
#include <string>

#include "config/product_identity.h"
#include "exporter/export_context.h"
#include "exporter/text_sink.h"
#include "model/tree.h"

namespace zr::exporter {

// The eight header lines, naming the product (its display name without
// white space as SOUR, the version, the display name as NAME).
void gedcom_write_header(std::string& out, const ProductIdentity& product);

// The complete file text for the view, with the registered product
// identity, put into `sink` in order; the export function of the table's
// "gedcom" row. Persons with the research flag are left out and never
// pointed to. False when the sink refused a piece.
bool write_gedcom(const Tree& view, const ExportContext& context, const TextSink& sink);

// The same text as one string.
std::string export_gedcom(const Tree& view, const ExportContext& context);

}  // namespace zr::exporter
