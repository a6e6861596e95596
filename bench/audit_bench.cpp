// The quality audit and the statistics on a loaded synthetic vault: what
// `validate` and `stats` add to the load. Vaults are generated once into the
// temporary folder. Run: audit_bench [--benchmark_filter=...]
#include <filesystem>

#include <benchmark/benchmark.h>

#include "places/gazetteer.h"
#include "quality/audit.h"
#include "stats/stats.h"
#include "vault/loader.h"
#include "vault_gen.h"

namespace {

struct Loaded {
  zr::Tree tree;
  zr::places::Gazetteer gazetteer;
};

Loaded load(benchmark::State& state) {
  const auto root = zr::bench::cached_vault(zr::bench::VaultShape{
      .persons = static_cast<std::uint64_t>(state.range(0)),
      .gazetteer_places = static_cast<std::uint64_t>(state.range(1)),
  });
  auto tree = zr::vault::load_vault(root);
  if (!tree) {
    state.SkipWithError(zr::vault::describe_load_error(tree.error()).c_str());
    return {};
  }
  return {std::move(tree->tree), zr::places::load_gazetteer(root, tree->place_notes)};
}

void BM_Audit(benchmark::State& state) {
  const Loaded v = load(state);
  std::size_t issues = 0;
  for (auto _ : state) {
    auto list = zr::quality::run_quality_audit(v.tree, v.gazetteer, zr::quality::ValidationThresholds{});
    issues = list.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["issues"] = static_cast<double>(issues);
}

void BM_Stats(benchmark::State& state) {
  const Loaded v = load(state);
  for (auto _ : state) benchmark::DoNotOptimize(zr::stats::compute_vault_stats(v.tree));
}

void shape(benchmark::internal::Benchmark* b) {
  b->Args({100000, 20000})->ArgNames({"persons", "places"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Audit)->Apply(shape);
BENCHMARK(BM_Stats)->Apply(shape);

}  // namespace

BENCHMARK_MAIN();
