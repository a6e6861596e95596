#pragma once
// Work over every record of a map, spread over the thread pool; each record
// is handled on its own, so the result does not depend on the order.
#include <type_traits>
#include <vector>

#include <tbb/parallel_for.h>

namespace zr::vault {

template <class Map, class F>
void for_each_record(Map& map, F&& f) {
  using Value = std::remove_reference_t<decltype((map.begin()->second))>;
  std::vector<Value*> records;
  records.reserve(map.size());
  for (auto& entry : map) records.push_back(&entry.second);
  tbb::parallel_for(std::size_t{0}, records.size(), [&](std::size_t i) { f(*records[i]); });
}

}  // namespace zr::vault
