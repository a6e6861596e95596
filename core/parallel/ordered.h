#pragma once
// Work over a sequence spread over the thread pool in chunks, whose results
// come back in the sequence's order: the same as one thread going through it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <vector>

#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>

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
// all at once: `consume(part)` takes the parts in order, one after the
// other, while the pool works the next wave, so neither waits for the other.
// Two sets of parts take turns, the one being worked never the one being
// consumed; a part is reused two waves later, so `work` starts by clearing
// it. Once `consume` returns false no further part is consumed or begun
// after the wave under way; the result is then false.
template <class Part, class Work, class Consume>
bool ordered_waves(std::size_t n, std::size_t chunk, std::size_t wave, Work&& work, Consume&& consume) {
  const std::size_t chunks = (n + chunk - 1) / chunk;
  const std::size_t waves = (chunks + wave - 1) / wave;
  std::array<std::vector<Part>, 2> parts{std::vector<Part>(std::min(wave, chunks)),
                                         std::vector<Part>(std::min(wave, chunks))};
  const auto chunks_of = [&](std::size_t w) { return std::min(wave, chunks - w * wave); };
  bool taken = true;
  for (std::size_t w = 0; w <= waves && taken; ++w) {
    tbb::parallel_invoke(
        [&] {
          if (w == waves) return;
          tbb::parallel_for(std::size_t{0}, chunks_of(w), [&](std::size_t c) {
            const std::size_t begin = (w * wave + c) * chunk;
            work(begin, std::min(n, begin + chunk), parts[w % 2][c]);
          });
        },
        [&] {
          if (w == 0) return;
          std::vector<Part>& done = parts[(w - 1) % 2];
          for (std::size_t c = 0; c < chunks_of(w - 1) && taken; ++c) taken = consume(done[c]);
        });
  }
  return taken;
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
