#pragma once
// The pedigree chart: a person and three generations of ancestors as boxes
// from left to right on one A4 landscape page, each box joined to its
// parents by an elbow connector.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/tree.h"
#include "reports/fonts.h"
#include "reports/page.h"

namespace zr::reports {

// Millimetres from the page's lower-left corner.
struct PedigreeBox {
  std::string id;
  std::uint64_t number = 0;
  float x = 0;  // lower-left corner
  float y = 0;
  float width = 63.25f;
  float height = 17;
  friend bool operator==(const PedigreeBox&, const PedigreeBox&) = default;
};

// The box of Ahnentafel number `number`: column by generation, centred in
// its slot of the band from 186 mm down to 10 mm.
PedigreeBox pedigree_box(std::uint64_t number, std::string id);

// The chart page of person `id`.
Page build_pedigree_page(const Tree& tree, std::string_view id, const ReportFonts& fonts);

// Appends a text position at (x, y) mm without rotation, the face at
// `size`, and the text, cut with "…" where it would cross the edge of the
// landscape page.
void push_placed_text(std::vector<PageOp>& ops, const ReportFonts& fonts, Face face, float size, float x, float y,
                      std::string_view text);

}  // namespace zr::reports
