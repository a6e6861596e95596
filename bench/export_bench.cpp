// The steps of `export` after loading, on a synthetic vault: the privacy
// filter's copy, the export context, the GEDCOM writer. Vaults are generated
// once into the temporary folder. Run: export_bench [--benchmark_filter=...]
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "exporter/export_context.h"
#include "exporter/gedcom.h"
#include "privacy/anonymize.h"
#include "vault/loader.h"
#include "vault_gen.h"

namespace {

std::shared_ptr<const zr::Tree> tree_for(std::uint64_t persons) {
  static std::map<std::uint64_t, std::shared_ptr<const zr::Tree>> loaded;
  auto& tree = loaded[persons];
  if (tree) return tree;
  auto root = std::filesystem::temp_directory_path() / fmt::format("zr-bench-vault-{}", persons);
  if (!std::filesystem::exists(root / ".complete")) {
    std::filesystem::remove_all(root);
    zr::bench::generate_vault(root, {persons});
    zr::bench::write_file(root / ".complete", "");
  }
  auto result = zr::vault::load_vault(root);
  if (result) tree = std::make_shared<const zr::Tree>(std::move(*result));
  return tree;
}

void BM_Anonymize(benchmark::State& state) {
  auto tree = tree_for(static_cast<std::uint64_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(zr::privacy::anonymize_living_persons(tree, true, 2026));
}

void BM_ExportContext(benchmark::State& state) {
  auto tree = tree_for(static_cast<std::uint64_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(zr::exporter::build_export_context(*tree, [](std::string_view) {
      return std::optional<zr::exporter::PlaceFacts>(zr::exporter::PlaceFacts{48.3, 14.3, "Region", "Country"});
    }));
  }
}

void BM_Gedcom(benchmark::State& state) {
  auto tree = tree_for(static_cast<std::uint64_t>(state.range(0)));
  const zr::exporter::ExportContext context = zr::exporter::build_export_context(*tree, [](std::string_view) {
    return std::optional<zr::exporter::PlaceFacts>(zr::exporter::PlaceFacts{48.3, 14.3, "Region", "Country"});
  });
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string file = zr::exporter::export_gedcom(*tree, context);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

BENCHMARK(BM_Anonymize)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportContext)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Gedcom)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
