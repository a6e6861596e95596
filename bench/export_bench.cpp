// The steps of `export` after loading, on a synthetic vault: the privacy
// filter's copy, the export context, the GEDCOM writer. Vaults are generated
// once into the temporary folder. Run: export_bench [--benchmark_filter=...]
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "exporter/export_context.h"
#include "exporter/gedcom.h"
#include "places/gazetteer.h"
#include "privacy/anonymize.h"
#include "vault/loader.h"
#include "vault_gen.h"

namespace {

// A vault with a gazetteer of a thousand places, so that places have
// coordinates and broader names.
std::filesystem::path vault_for(std::uint64_t persons) {
  return zr::bench::cached_vault({.persons = persons, .gazetteer_places = 1000});
}

struct Loaded {
  std::shared_ptr<const zr::Tree> tree;
  zr::places::Gazetteer index;
};

const Loaded& loaded_for(std::uint64_t persons) {
  static std::map<std::uint64_t, Loaded> loaded;
  Loaded& l = loaded[persons];
  if (l.tree) return l;
  auto result = zr::vault::load_vault(vault_for(persons));
  if (!result) return l;
  l.tree = std::make_shared<const zr::Tree>(std::move(result->tree));
  l.index = zr::places::load_gazetteer(vault_for(persons), result->place_notes);
  return l;
}

std::shared_ptr<const zr::Tree> tree_for(std::int64_t persons) {
  return loaded_for(static_cast<std::uint64_t>(persons)).tree;
}
const zr::places::Gazetteer& index_for(std::int64_t persons) {
  return loaded_for(static_cast<std::uint64_t>(persons)).index;
}

void BM_Anonymize(benchmark::State& state) {
  auto tree = tree_for(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(zr::privacy::anonymize_living_persons(tree, true, 2026));
}

void BM_ExportContext(benchmark::State& state) {
  auto tree = tree_for(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(zr::exporter::build_export_context(*tree, index_for(state.range(0))));
  }
}

void BM_Gedcom(benchmark::State& state) {
  auto tree = tree_for(state.range(0));
  const zr::exporter::ExportContext context = zr::exporter::build_export_context(*tree, index_for(state.range(0)));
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
