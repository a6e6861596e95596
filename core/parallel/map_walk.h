#pragma once
// Work over every entry of a node-based hash map (std::unordered_map), spread
// over the thread pool by the map's buckets, so no list of the entries is
// made first on the calling thread. The order is the pool's: the work on one
// entry must not depend on the others.
#include <cstddef>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "parallel/prefetch.h"

namespace zr::parallel {

// Calls `f(key, value)` for every entry.
template <class Map, class F>
void for_each_map_entry(Map& map, F&& f) {
  if (map.empty()) return;
  const std::size_t buckets = map.bucket_count();
  // Entries lie apart in memory and a walk waits for each in turn: the head
  // of an entry a few buckets on is fetched while this one is handled.
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, buckets, 512), [&](const tbb::blocked_range<std::size_t>& r) {
    for (std::size_t b = r.begin(); b != r.end(); ++b) {
      if (b + kPrefetchAhead < buckets) {
        if (auto ahead = map.begin(b + kPrefetchAhead); ahead != map.end(b + kPrefetchAhead)) prefetch_head(&*ahead);
      }
      for (auto it = map.begin(b); it != map.end(b); ++it) f(it->first, it->second);
    }
  });
}

}  // namespace zr::parallel
