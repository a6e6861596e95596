// Loading a synthetic vault, against the floor: reading every note and
// parsing its front matter with libyaml alone. Vaults are generated once
// into the temporary folder. Run: load_bench [--benchmark_filter=...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <tbb/global_control.h>

#include "load_floor.h"
#include "vault/loader.h"
#include "vault_gen.h"

namespace {

std::size_t threads_of(const benchmark::State& state) {
  return state.range(1) == 0 ? std::thread::hardware_concurrency() : static_cast<std::size_t>(state.range(1));
}

void BM_Load(benchmark::State& state) {
  auto root = zr::bench::cached_vault(static_cast<std::uint64_t>(state.range(0)));
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads_of(state));
  // Each step's time, in the order the steps first end, shown beside the
  // load's as milliseconds per load.
  std::vector<std::pair<std::string, std::chrono::steady_clock::duration>> steps;
  std::mutex lock;
  const zr::vault::StepTimeSink sink = [&](std::string_view step, std::chrono::steady_clock::duration took) {
    std::lock_guard guard(lock);
    auto it = std::ranges::find(steps, step, [](const auto& s) { return std::string_view(s.first); });
    if (it == steps.end()) it = steps.insert(steps.end(), {std::string(step), {}});
    it->second += took;
  };
  zr::vault::LoadOptions options;
  options.step_times = &sink;
  for (auto _ : state) {
    // The load alone: the finished tree is released outside the timing.
    auto start = std::chrono::steady_clock::now();
    auto tree = zr::vault::load_vault(root, options);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!tree) state.SkipWithError(zr::vault::describe_load_error(tree.error()).c_str());
    benchmark::DoNotOptimize(tree);
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    state.counters[fmt::format("{:02}.{}", i + 1, steps[i].first)] = benchmark::Counter(
        std::chrono::duration<double, std::milli>(steps[i].second).count(), benchmark::Counter::kAvgIterations);
  }
}

void BM_Floor(benchmark::State& state) {
  auto root = zr::bench::cached_vault(static_cast<std::uint64_t>(state.range(0)));
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads_of(state));
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(zr::bench::load_floor(root));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

void sizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t persons : {10000, 100000}) {
    for (std::int64_t threads : {1, 0}) b->Args({persons, threads});
  }
  b->ArgNames({"persons", "threads"})
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->MinTime(zr::bench::min_time(2.0));
}

BENCHMARK(BM_Floor)->Apply(sizes);
BENCHMARK(BM_Load)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
