#pragma once
// Asks for the head of a record to be brought into the cache ahead of its
// use, so that walks over records that lie apart in memory do not wait for
// each in turn.
#include <algorithm>
#include <cstddef>

namespace zr::parallel {

// How many records ahead of the one in hand a walk asks for.
inline constexpr std::size_t kPrefetchAhead = 8;

template <class T>
inline void prefetch_head(const T* record) {
  constexpr std::size_t kHead = std::min<std::size_t>(sizeof(T), 512);
  const char* head = reinterpret_cast<const char*>(record);
  for (std::size_t line = 0; line < kHead; line += 64) __builtin_prefetch(head + line);
}

}  // namespace zr::parallel
