// The quality audit and the statistics on a loaded synthetic vault: what
// `validate` and `stats` add to the load. Vaults are generated once into the
// temporary folder (the same as places_bench). Run: audit_bench [--benchmark_filter=...]
#include <filesystem>

#include <benchmark/benchmark.h>

#include "places/gazetteer.h"
#include "quality/audit.h"
#include "stats/stats.h"
#include "vault/loader.h"
#include "vault_gen.h"

namespace {

std::filesystem::path vault_for(std::uint64_t persons, std::uint64_t places) {
  auto root = std::filesystem::temp_directory_path() / fmt::format("zr-bench-places-{}-{}", persons, places);
  if (!std::filesystem::exists(root / ".complete")) {
    std::filesystem::remove_all(root);
    zr::bench::VaultShape shape{persons};
    shape.gazetteer_places = places;
    zr::bench::generate_vault(root, shape);
    zr::bench::write_file(root / ".complete", "");
  }
  return root;
}

struct Loaded {
  zr::Tree tree;
  zr::places::Gazetteer gazetteer;
};

Loaded load(benchmark::State& state) {
  const auto root = vault_for(static_cast<std::uint64_t>(state.range(0)), static_cast<std::uint64_t>(state.range(1)));
  std::vector<zr::notes::PlaceNote> place_notes;
  auto tree = zr::vault::load_vault(root, &place_notes);
  if (!tree) {
    state.SkipWithError(zr::vault::describe_load_error(tree.error()).c_str());
    return {};
  }
  return {std::move(*tree), zr::places::load_gazetteer(root, place_notes)};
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
