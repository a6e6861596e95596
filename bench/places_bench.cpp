// The place index of a synthetic vault with a places.json gazetteer: loading
// it, and resolving every place text of every person as the audit and the
// export do. The vault is generated once into the temporary folder and
// loaded once. Run: places_bench [--benchmark_filter=...]
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "places/gazetteer.h"
#include "places/resolve.h"
#include "vault/loader.h"
#include "vault_gen.h"

namespace {

struct LoadedVault {
  std::filesystem::path root;
  std::vector<zr::notes::PlaceNote> place_notes;
  std::vector<std::string> place_texts;  // every place text of every person's events and facts
};

const LoadedVault& vault_for(std::uint64_t persons, std::uint64_t places) {
  static std::map<std::pair<std::uint64_t, std::uint64_t>, LoadedVault> loaded;
  LoadedVault& v = loaded[{persons, places}];
  if (!v.root.empty()) return v;
  v.root = std::filesystem::temp_directory_path() / fmt::format("zr-bench-places-{}-{}", persons, places);
  if (!std::filesystem::exists(v.root / ".complete")) {
    std::filesystem::remove_all(v.root);
    zr::bench::generate_vault(v.root, zr::bench::VaultShape{.persons = persons, .gazetteer_places = places});
    zr::bench::write_file(v.root / ".complete", "");
  }
  auto read = zr::vault::load_vault(v.root);
  if (!read) return v;
  v.place_notes = std::move(read->place_notes);
  for (const auto& [id, person] : read->tree.persons) {
    for (const zr::Event& e : person.events) {
      if (e.place) v.place_texts.push_back(e.place->name);
    }
    for (const zr::Attribute& a : person.attributes) {
      if (a.place) v.place_texts.push_back(a.place->name);
    }
  }
  return v;
}

void BM_LoadIndex(benchmark::State& state) {
  const LoadedVault& v =
      vault_for(static_cast<std::uint64_t>(state.range(0)), static_cast<std::uint64_t>(state.range(1)));
  for (auto _ : state) {
    auto g = zr::places::load_gazetteer(v.root, v.place_notes);
    benchmark::DoNotOptimize(g);
  }
  state.counters["place_notes"] = static_cast<double>(v.place_notes.size());
}

// What the audit asks of every place text, then what the export asks.
void BM_ResolveEveryText(benchmark::State& state) {
  const LoadedVault& v =
      vault_for(static_cast<std::uint64_t>(state.range(0)), static_cast<std::uint64_t>(state.range(1)));
  const auto g = zr::places::load_gazetteer(v.root, v.place_notes);
  std::size_t found = 0;
  for (auto _ : state) {
    for (const std::string& text : v.place_texts) {
      auto r = zr::places::resolve_place_note(g, text);
      benchmark::DoNotOptimize(r);
      found += zr::places::find_place_coord(g, text) != nullptr;
    }
  }
  state.counters["texts"] = static_cast<double>(v.place_texts.size());
  state.counters["with_coord"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// The two together: the figure for one command run.
void BM_LoadAndResolve(benchmark::State& state) {
  const LoadedVault& v =
      vault_for(static_cast<std::uint64_t>(state.range(0)), static_cast<std::uint64_t>(state.range(1)));
  for (auto _ : state) {
    const auto g = zr::places::load_gazetteer(v.root, v.place_notes);
    for (const std::string& text : v.place_texts) {
      auto r = zr::places::resolve_place_note(g, text);
      benchmark::DoNotOptimize(r);
      benchmark::DoNotOptimize(zr::places::find_place_coord(g, text));
    }
  }
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Args({100000, 20000})
      ->ArgNames({"persons", "places"})
      ->Unit(benchmark::kMillisecond)
      ->MinTime(zr::bench::min_time(2.0));
}

BENCHMARK(BM_LoadIndex)->Apply(sizes);
BENCHMARK(BM_ResolveEveryText)->Apply(sizes);
BENCHMARK(BM_LoadAndResolve)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
