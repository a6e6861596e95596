#pragma once
// The seven reports of one person, in their fixed order.
#include <cstdint>

namespace zr::reports {

enum class ReportKind : std::uint8_t {
  FamilySheet = 0,
  Ahnentafel = 1,
  Register = 2,
  Pedigree = 3,
  Summary = 4,
  Fan = 5,
  Book = 6,
};

}  // namespace zr::reports
