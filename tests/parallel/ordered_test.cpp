#include "parallel/ordered.h"

#include <atomic>
#include <cstddef>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "parallel/map_walk.h"

namespace zr::parallel {
namespace {

// Counts 0..n-1 one per line, as one thread would.
std::string counted(std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += std::to_string(i) + "\n";
  return out;
}

// Sizes around the chunk and wave edges: none, less than a chunk, exactly
// one, a ragged last chunk, exactly a wave, a ragged last wave.
constexpr std::size_t kChunk = 7;
constexpr std::size_t kWave = 3;
constexpr std::size_t kSizes[] = {
    0, 1, kChunk - 1, kChunk, kChunk + 1, kChunk* kWave, kChunk* kWave + 1, kChunk* kWave * 5 + 4, 10'000};

TEST(OrderedChunks, PartsComeBackInInputOrderWhateverTheSize) {
  for (const std::size_t n : kSizes) {
    const auto parts =
        ordered_chunks<std::string>(n, kChunk, [](std::size_t begin, std::size_t end, std::string& text) {
          ASSERT_LE(end - begin, kChunk);
          for (std::size_t i = begin; i < end; ++i) text += std::to_string(i) + "\n";
        });
    EXPECT_EQ(parts.size(), (n + kChunk - 1) / kChunk) << n;
    EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), std::string()), counted(n)) << n;
  }
}

TEST(OrderedWaves, ConsumesEveryChunkOnceInOrderWithPartsReused) {
  for (const std::size_t n : kSizes) {
    std::string out;
    std::size_t consumed = 0;
    PerWorker<std::size_t> items_seen;
    const bool taken = ordered_waves<std::string>(
        n, kChunk, kWave,
        [&](std::size_t begin, std::size_t end, std::string& text) {
          text.clear();
          for (std::size_t i = begin; i < end; ++i) {
            text += std::to_string(i) + "\n";
            ++items_seen.local();
          }
        },
        [&](const std::string& text) {
          out += text;
          ++consumed;
          return true;
        });
    EXPECT_TRUE(taken);
    EXPECT_EQ(out, counted(n)) << n;
    EXPECT_EQ(consumed, (n + kChunk - 1) / kChunk) << n;
    EXPECT_EQ(items_seen.combine([](std::size_t a, std::size_t b) { return a + b; }), n) << n;
  }
}

// A wave is consumed while the next one is worked: the two never share a part.
TEST(OrderedWaves, NeighbouringWavesWorkDistinctParts) {
  constexpr std::size_t kWaves = 6;
  std::vector<const std::string*> part_of(kChunk * kWave * kWaves);
  ordered_waves<std::string>(
      part_of.size(), 1, kWave, [&](std::size_t begin, std::size_t, std::string& part) { part_of[begin] = &part; },
      [](const std::string&) { return true; });
  for (std::size_t c = kWave; c < part_of.size(); ++c) {
    for (std::size_t before = (c / kWave - 1) * kWave; before < c / kWave * kWave; ++before) {
      EXPECT_NE(part_of[c], part_of[before]) << c << " " << before;
    }
  }
}

// A refused part (a failed write) ends the work: nothing after it is taken,
// and at most the wave under way is still made.
TEST(OrderedWaves, StopsOnceAPartIsRefused) {
  constexpr std::size_t kChunks = kWave * 10;
  for (const std::size_t refused : {std::size_t{0}, kWave - 1, kWave, kWave * 4 + 1, kChunks - 1}) {
    std::size_t consumed = 0;
    std::atomic<std::size_t> worked = 0;
    const bool taken = ordered_waves<std::string>(
        kChunks * kChunk, kChunk, kWave, [&](std::size_t, std::size_t, std::string&) { ++worked; },
        [&](const std::string&) { return consumed++ != refused; });
    EXPECT_FALSE(taken) << refused;
    EXPECT_EQ(consumed, refused + 1);
    EXPECT_LE(worked, (refused / kWave + 2) * kWave) << refused;
  }
}

TEST(OrderedEntries, AppendsWhatEachEntryFindsInTheMapsOrder) {
  std::map<int, int> map;
  std::vector<int> expected{-1};
  for (int k = 0; k < 1000; ++k) {
    map[k] = k % 3;
    for (int r = 0; r < k % 3; ++r) expected.push_back(k);
  }
  std::vector<int> found{-1};  // what was there stays in front
  append_for_entries(map, 16, found, [](int key, int repeats, std::vector<int>& out) {
    for (int r = 0; r < repeats; ++r) out.push_back(key);
  });
  EXPECT_EQ(found, expected);
}

TEST(MapWalk, VisitsEveryEntryOnce) {
  std::unordered_map<std::string, std::size_t> map;
  for (std::size_t i = 0; i < 5000; ++i) map.emplace(std::to_string(i), 0);
  for_each_map_entry(map, [](const std::string&, std::size_t& visits) { ++visits; });
  for (const auto& [key, visits] : map) ASSERT_EQ(visits, 1u) << key;
  std::unordered_map<std::string, std::size_t> none;
  for_each_map_entry(none, [](const std::string&, std::size_t&) { FAIL(); });
}

}  // namespace
}  // namespace zr::parallel
