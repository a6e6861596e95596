/*
 * Lays out the pedigree chart page. Ancestor numbers and ids are collected and each number becomes
 * a box through pedigree_box. Page operations are then emitted in drawing order: connectors first,
 * then box outlines, then all text inside one text object. Each colour or width setting therefore
 * applies to the paths that follow it. Boxes are linked only by number: the parents of box n are
 * the boxes numbered 2n and 2n+1, found by linear search.
 */
#include "reports/pedigree.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "display/labels.h"
#include "display/names.h"
#include "model/tree_lookup.h"
#include "reports/ancestors.h"
#include "reports/labels.h"
#include "reports/line_wrap.h"

namespace zr::reports {
namespace {

constexpr std::uint32_t kPedigreeGenerations = 3;

// Turns a millimetre point into the point units that page paths use.
PathPoint at(float x_mm, float y_mm) { return {x_mm * kMmToPt, y_mm * kMmToPt, false}; }

const PedigreeBox* box_numbered(const std::vector<PedigreeBox>& boxes, std::uint64_t number) {
  for (const PedigreeBox& box : boxes) {
    if (box.number == number) return &box;
  }
  return nullptr;
}

// Draws an elbow from the middle of the child's right edge: 4 mm to the right, then vertically to
// the parent's middle height, then right to the parent's left edge. Boxes are 63.25 mm wide on a
// 71.25 mm column step, so the vertical run sits in the middle of the 8 mm gap.
StrokedPath connector(const PedigreeBox& child, const PedigreeBox& parent) {
  const float x = child.x + child.width;
  const float y = child.y + child.height * 0.5f;
  const float parent_y = parent.y + parent.height * 0.5f;
  return {{at(x, y), at(x + 4, y), at(x + 4, parent_y), at(parent.x, parent_y)}, false};
}

StrokedPath outline(const PedigreeBox& b) {
  return {
      {at(b.x, b.y), at(b.x + b.width, b.y), at(b.x + b.width, b.y + b.height), at(b.x, b.y + b.height), at(b.x, b.y)},
      false};
}

}  // namespace

PedigreeBox pedigree_box(std::uint64_t number, std::string id) {
  const int g = ancestor_generation(number);
  // k is the box's position within generation g, so number must be at least 2^g. With g = 1 and
  // number 3: k = 1, centre = 186 − 1.5 × 176 / 2 = 54, y = 45.5 and x = 81.25.
  const float k = static_cast<float>(number - (std::uint64_t{1} << g));
  const float centre = 186 - (k + 0.5f) * 176 / static_cast<float>(std::uint64_t{1} << g);
  PedigreeBox box;
  box.id = std::move(id);
  box.number = number;
  box.x = 10 + 71.25f * static_cast<float>(g);
  box.y = centre - 8.5f;
  return box;
}

void push_placed_text(std::vector<PageOp>& ops, const ReportFonts& fonts, Face face, float size, float x, float y,
                      std::string_view text) {
  const TextPosition position{x * kMmToPt, y * kMmToPt, std::nullopt};
  ops.emplace_back(position);
  ops.emplace_back(FontAndSize{face, size});
  ops.emplace_back(TextRun{cut_label_to_page(text, fonts.metrics, face, size, position, kA4LongSide, kA4ShortSide)});
}

Page build_pedigree_page(const Tree& tree, std::string_view id, const ReportFonts& fonts) {
  std::vector<PedigreeBox> boxes;
  for (AncestorEntry& entry : collect_ancestors(tree, id, kPedigreeGenerations)) {
    boxes.push_back(pedigree_box(entry.number, std::move(entry.id)));
  }
  Page page = a4_landscape_page();
  std::vector<PageOp>& ops = page.ops;
  // Connectors are stroked in a lighter grey at 0.8 width; the outlines later keep that width and
  // only switch to a darker grey.
  ops.emplace_back(StrokeColour{0.55f, 0.55f, 0.55f});
  ops.emplace_back(LineWidth{0.8f});
  for (const PedigreeBox& box : boxes) {
    // A parent that is missing from the collected ancestors gets no connector.
    for (std::uint64_t parent_number : {box.number * 2, box.number * 2 + 1}) {
      if (const PedigreeBox* parent = box_numbered(boxes, parent_number)) ops.emplace_back(connector(box, *parent));
    }
  }
  ops.emplace_back(StrokeColour{0.35f, 0.35f, 0.35f});
  for (const PedigreeBox& box : boxes) ops.emplace_back(outline(box));
  ops.emplace_back(BeginText{});
  // The title baseline is at 196 mm, above the band whose top is 186 mm.
  push_placed_text(ops, fonts, fonts.bold, 14, 10, 196,
                   fmt::format("Pedigree \xE2\x80\x94 {}", format_person_label(tree, id)));
  for (const PedigreeBox& box : boxes) {
    push_placed_text(ops, fonts, fonts.bold, 8.5f, box.x + 2, box.y + box.height - 5,
                     fmt::format("{}. {}", box.number, display::display_name_for_id(tree, box.id)));
    // The numbered name line is written for every box; when find_person fails, the box keeps only
    // that line.
    const Person* person = find_person(tree, box.id);
    if (person == nullptr) continue;
    const std::string life = fmt::format("{}", fmt::join(display::life_years_lines(*person), " \xC2\xB7 "));
    // The life years are joined into one line, and an empty result adds no second line. The name
    // baseline is 12 mm above the box's lower edge and the life line is 6.5 mm above it.
    if (!life.empty()) push_placed_text(ops, fonts, fonts.regular, 7.5f, box.x + 2, box.y + box.height - 10.5f, life);
  }
  ops.emplace_back(EndText{});
  return page;
}

}  // namespace zr::reports
