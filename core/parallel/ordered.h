#pragma once
// Work over a sequence spread over the thread pool in chunks, whose results
// come back in the sequence's order: the same as one thread going through it.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>

namespace zr::parallel {

// State each worker keeps for itself across chunks (a cache, a buffer):
// `local()` is the calling worker's own, made on first use.
template <class T>
using PerWorker = tbb::enumerable_thread_specific<T>;

// Calls `work(begin, end, part)` for the chunks [begin, end) of [0, n), at
// most `chunk` items each, on the pool; returns the chunks' parts in order.
template <class Part, class Work>
std::vector<Part> ordered_chunks(std::size_t n, std::size_t chunk, Work&& work) {
  std::vector<Part> parts((n + chunk - 1) / chunk);
  tbb::parallel_for(std::size_t{0}, parts.size(),
                    [&](std::size_t c) { work(c * chunk, std::min(n, (c + 1) * chunk), parts[c]); });
  return parts;
}

// The same in waves of at most `wave` chunks, for results too large to hold
// all at once: after each wave `consume(part)` takes the wave's parts in
// order, on the calling thread. A part is reused from wave to wave, so
// `work` starts by clearing it.
template <class Part, class Work, class Consume>
void ordered_waves(std::size_t n, std::size_t chunk, std::size_t wave, Work&& work, Consume&& consume) {
  std::vector<Part> parts(std::min(wave, (n + chunk - 1) / chunk));
  for (std::size_t first = 0; first < n; first += chunk * wave) {
    const std::size_t chunks = std::min(wave, (n - first + chunk - 1) / chunk);
    tbb::parallel_for(std::size_t{0}, chunks, [&](std::size_t c) {
      const std::size_t begin = first + c * chunk;
      work(begin, std::min(n, begin + chunk), parts[c]);
    });
    for (std::size_t c = 0; c < chunks; ++c) consume(parts[c]);
  }
}

// Appends to `out` what `each(key, value, found)` finds for every entry of
// `map`, in chunks on the pool, in the map's order.
template <class Map, class T, class Each>
void append_for_entries(const Map& map, std::size_t chunk, std::vector<T>& out, Each&& each) {
  std::vector<const typename Map::value_type*> entries;
  entries.reserve(map.size());
  for (const auto& entry : map) entries.push_back(&entry);
  auto parts = ordered_chunks<std::vector<T>>(entries.size(), chunk,
                                              [&](std::size_t begin, std::size_t end, std::vector<T>& found) {
                                                for (std::size_t i = begin; i < end; ++i) {
                                                  each(entries[i]->first, entries[i]->second, found);
                                                }
                                              });
  for (std::vector<T>& part : parts) {
    out.insert(out.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
  }
}

}  // namespace zr::parallel
