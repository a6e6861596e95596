// Loading a synthetic vault, against the floor: reading every note and
// parsing its front matter with libyaml alone. Vaults are generated once
// into the temporary folder. Run: load_bench [--benchmark_filter=...]
#include <yaml.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include "markdown/reader.h"
#include "platform/platform.h"
#include "vault/loader.h"
#include "vault/walk.h"
#include "vault_gen.h"

namespace {

std::size_t threads_of(const benchmark::State& state) {
  return state.range(1) == 0 ? std::thread::hardware_concurrency() : static_cast<std::size_t>(state.range(1));
}

void BM_Load(benchmark::State& state) {
  auto root = zr::bench::cached_vault(static_cast<std::uint64_t>(state.range(0)));
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads_of(state));
  for (auto _ : state) {
    // The load alone: the finished tree is released outside the timing.
    auto start = std::chrono::steady_clock::now();
    auto tree = zr::vault::load_vault(root);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!tree) state.SkipWithError(zr::vault::describe_load_error(tree.error()).c_str());
    benchmark::DoNotOptimize(tree);
  }
}

// Events of one front matter through libyaml; false on a parse error.
bool parse_events(std::string_view text) {
  yaml_parser_t parser;
  yaml_parser_initialize(&parser);
  yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  bool ok = true;
  for (;;) {
    yaml_event_t event;
    if (!yaml_parser_parse(&parser, &event)) {
      ok = false;
      break;
    }
    bool end = event.type == YAML_STREAM_END_EVENT;
    yaml_event_delete(&event);
    if (end) break;
  }
  yaml_parser_delete(&parser);
  return ok;
}

void BM_Floor(benchmark::State& state) {
  auto root = zr::bench::cached_vault(static_cast<std::uint64_t>(state.range(0)));
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads_of(state));
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::vector<std::filesystem::path> paths;
    (void)zr::vault::walk_markdown_files(root, zr::vault::WalkMode::Strict, paths);
    std::atomic<std::size_t> parsed{0};
    tbb::parallel_for(std::size_t{0}, paths.size(), [&](std::size_t i) {
      auto text = zr::platform::read_file(paths[i]);
      if (!text) return;
      auto front = zr::markdown::split_front_matter(*text);
      if (front && parse_events(*front)) parsed.fetch_add(1, std::memory_order_relaxed);
    });
    benchmark::DoNotOptimize(parsed.load());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

void sizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t persons : {10000, 100000}) {
    for (std::int64_t threads : {1, 0}) b->Args({persons, threads});
  }
  b->ArgNames({"persons", "threads"})->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
}

BENCHMARK(BM_Floor)->Apply(sizes);
BENCHMARK(BM_Load)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
