#pragma once
// The PDF writer: turns a document of pages into PDF bytes. The only place
// that knows how a PDF is made.
#include <string>

#include "reports/page.h"

namespace zr::reports {

// The document as PDF bytes: each page with its own size (media box; trim
// and crop box default to it), the title in the document information, both
// report faces embedded as subsets so that the text extracts and prints
// anywhere, and so is each installed face that set a character the report
// faces lack. Every text goes through page_text first. Throws
// std::runtime_error for an internal fault: "font" when a carried face
// cannot be parsed, "pdf" when the writer fails (memory).
std::string write_pdf(const Document& document);

}  // namespace zr::reports
