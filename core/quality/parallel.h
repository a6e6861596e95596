#pragma once
// Checks that look at one record at a time, spread over the thread pool.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include <tbb/parallel_for.h>

#include "quality/issue.h"

namespace zr::quality {

// Calls `check(key, record, found)` for every entry of `map`, in chunks on
// the thread pool, and appends what the chunks found in the map's order: the
// same list a walk on one thread gives.
template <class Map, class Check>
void check_each_record(const Map& map, std::vector<Issue>& issues, Check&& check) {
  std::vector<const typename Map::value_type*> entries;
  entries.reserve(map.size());
  for (const auto& entry : map) entries.push_back(&entry);
  constexpr std::size_t kChunk = 256;
  std::vector<std::vector<Issue>> found((entries.size() + kChunk - 1) / kChunk);
  tbb::parallel_for(std::size_t{0}, found.size(), [&](std::size_t c) {
    const std::size_t end = std::min(entries.size(), (c + 1) * kChunk);
    for (std::size_t i = c * kChunk; i < end; ++i) check(entries[i]->first, entries[i]->second, found[c]);
  });
  for (std::vector<Issue>& part : found) {
    issues.insert(issues.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  }
}

}  // namespace zr::quality
