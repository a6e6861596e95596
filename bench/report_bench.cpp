// Laying out the reports of the person with the most descendants of a
// synthetic vault (the largest family book). The vault is generated once into
// the temporary folder; the chosen person and the page counts are printed.
// Run: report_bench [--benchmark_filter=...]; whole-process times come from
// `zarorederer-ode <vault> report book <person> <out>` against `stats`.
#include <cstdio>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "app/run.h"
#include "reports/descendants.h"
#include "reports/family_book.h"
#include "reports/report_table.h"
#include "vault/loader.h"
#include "vault_gen.h"

namespace {

constexpr std::uint64_t kPersons = 100000;

struct Subject {
  zr::Tree tree;
  std::string id;
  std::size_t descendants = 0;
};

const Subject& subject() {
  static const Subject s = [] {
    const auto root = zr::bench::cached_vault(kPersons);
    Subject made;
    made.tree = std::move(zr::vault::load_vault(root).value().tree);
    for (const auto& [id, person] : made.tree.persons) {
      const std::size_t n = zr::reports::collect_descendants(made.tree, id).size();
      if (n > made.descendants || (n == made.descendants && id < made.id)) {
        made.descendants = n;
        made.id = id;
      }
    }
    std::printf("vault %s: %s has %zu entries in the register\n", root.c_str(), made.id.c_str(), made.descendants);
    return made;
  }();
  return s;
}

void BM_Report(benchmark::State& state) {
  const Subject& s = subject();
  const auto kind = static_cast<zr::reports::ReportKind>(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string pdf = zr::reports::render_report(kind, s.tree, s.id);
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.SetLabel(std::string(zr::reports::report_name(kind)));
  state.counters["bytes"] = static_cast<double>(bytes);
  if (kind == zr::reports::ReportKind::Book) {
    const zr::reports::ReportFonts fonts = zr::reports::load_report_fonts();
    state.counters["pages"] =
        static_cast<double>(zr::reports::build_family_book_document(s.tree, s.id, "", fonts).pages.size());
  }
}
BENCHMARK(BM_Report)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  zr::app::register_process_values();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
