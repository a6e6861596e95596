#pragma once
// Tables of one row per value of an enumeration, kept in the enumeration's
// order so that a lookup indexes by the value. Such a table is sized by its
// rows (std::to_array) and checked where it is defined:
//
//   static_assert(kRows.size() == kThingCount, "one row per Thing");
//   static_assert(rows_in_kind_order(kRows, &Row::kind), "row i holds Thing i");
//
// so that a missing, extra or misplaced row fails the build instead of
// reading as an empty row and shifting every later one.
#include <array>
#include <cstddef>

namespace zr {

// Whether row i of `rows` names the value numbered i in its column `kind`.
template <class Row, std::size_t N, class Kind>
consteval bool rows_in_kind_order(const std::array<Row, N>& rows, Kind Row::*kind) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(rows[i].*kind) != i) return false;
  }
  return true;
}

}  // namespace zr
