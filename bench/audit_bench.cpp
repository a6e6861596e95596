// The quality audit and the statistics on a loaded synthetic vault: what
// `validate` and `stats` add to the load. Vaults are generated once into the
// temporary folder. Run: audit_bench [--benchmark_filter=...]
#include <filesystem>

#include <benchmark/benchmark.h>

#include "quality/audit.h"
#include "stats/stats.h"
#include "vault/loader.h"
#include "vault_gen.h"

namespace {

std::filesystem::path vault_for(std::uint64_t persons) {
  auto root = std::filesystem::temp_directory_path() / fmt::format("zr-bench-vault-{}", persons);
  if (!std::filesystem::exists(root / ".complete")) {
    std::filesystem::remove_all(root);
    zr::bench::generate_vault(root, {persons});
    zr::bench::write_file(root / ".complete", "");
  }
  return root;
}

struct Loaded {
  zr::Tree tree;
};

Loaded load(benchmark::State& state) {
  auto tree = zr::vault::load_vault(vault_for(static_cast<std::uint64_t>(state.range(0))));
  if (!tree) {
    state.SkipWithError(zr::vault::describe_load_error(tree.error()).c_str());
    return {};
  }
  return {std::move(*tree)};
}

void BM_Audit(benchmark::State& state) {
  const Loaded v = load(state);
  std::size_t issues = 0;
  for (auto _ : state) {
    auto list = zr::quality::run_quality_audit(v.tree, zr::quality::ValidationThresholds{});
    issues = list.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["issues"] = static_cast<double>(issues);
}

void BM_Stats(benchmark::State& state) {
  const Loaded v = load(state);
  for (auto _ : state) benchmark::DoNotOptimize(zr::stats::compute_vault_stats(v.tree));
}

BENCHMARK(BM_Audit)->Arg(100000)->ArgName("persons")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stats)->Arg(100000)->ArgName("persons")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
