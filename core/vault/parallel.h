#pragma once
// Work over every record of a map, spread over the thread pool; each record
// is handled on its own, so the result does not depend on the order.
#include <cstddef>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

namespace zr::vault {

// Calls `f(key, value)` for every entry. The workers share out the map's
// buckets, so no list of the entries is made first on the calling thread.
template <class Map, class F>
void for_each_entry(Map& map, F&& f) {
  if (map.empty()) return;
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, map.bucket_count(), 512),
                    [&](const tbb::blocked_range<std::size_t>& r) {
                      for (std::size_t b = r.begin(); b != r.end(); ++b) {
                        for (auto it = map.begin(b); it != map.end(b); ++it) f(it->first, it->second);
                      }
                    });
}

template <class Map, class F>
void for_each_record(Map& map, F&& f) {
  for_each_entry(map, [&](const auto&, auto& value) { f(value); });
}

}  // namespace zr::vault
