/*
 * Checks that sort_in_path_order, which sorts on the pool, puts 10500 shuffled paths exactly where
 * a sequential sort with path_order_less puts them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "vault/walk.h"

namespace {

// Many paths, sorted on the pool, come out as a sequential sort puts them.
TEST(PathSort, PoolSortMatchesSequentialSort) {
  std::vector<std::filesystem::path> paths;
  const char* folders[] = {"/v/Persons", "/v/Persons/Old", "/v/Persons-2", "/v/Sources", "/v/ä", "/v/Z", "/v/a b"};
  for (const char* folder : folders) {
    for (int i = 0; i < 1500; ++i) {
      // 10007 is prime, so each folder gets 1500 distinct numbers; every third path ends in .MD.
      paths.emplace_back(std::string(folder) + "/I" + std::to_string(i * 7919 % 10007) + (i % 3 ? ".md" : ".MD"));
    }
  }
  // A fixed seed keeps the shuffle the same on every run.
  std::mt19937 random(42);
  std::ranges::shuffle(paths, random);
  auto expected = paths;
  std::ranges::sort(expected, [](const std::filesystem::path& a, const std::filesystem::path& b) {
    return zr::vault::path_order_less(a.native(), b.native());
  });
  zr::vault::sort_in_path_order(paths);
  EXPECT_EQ(paths, expected);
}

}  // namespace
