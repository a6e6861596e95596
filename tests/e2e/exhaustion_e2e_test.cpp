// The program short of memory, of address space or of threads: whatever the
// limit, a run ends within bounds either with its whole result and its own
// status, or with no result, one line of an internal fault and exit code
// 101, never with a signal or a hang; a fault leaves nothing written.
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "bench/vault_gen.h"
#include "e2e/run_binary.h"

namespace zr::e2e {
namespace {

// The bytes of the vault's counters file, or none.
std::string counters_of(const fs::path& vault) {
  return fs::exists(vault / "counters.toml") ? read_whole(vault / "counters.toml") : "(none)";
}

// What a run of `stats` or `export` gives when nothing is short.
struct WholeRun {
  std::string vault_line;  // standard error of a good run
  std::string stats;       // standard output of stats
  std::string exported;    // the export's bytes
};

WholeRun whole_run(const Scratch& s, const std::string& vault) {
  WholeRun whole;
  const RunResult stats = s.run({vault, "stats"});
  EXPECT_EQ(stats.exit_code, 0) << stats.err;
  whole.vault_line = stats.err;
  whole.stats = stats.out;
  const RunResult exported = s.run({vault, "export", "whole.ged"});
  EXPECT_EQ(exported.exit_code, 0) << exported.err;
  whole.exported = read_whole(s.root() / "whole.ged");
  return whole;
}

// The C library's own words before it aborts (it finds no memory to
// register a thread's clean-up); they are not the program's, and another
// thread may say them too.
bool is_c_library_line(std::string_view line) {
  return line.starts_with("Fatal glibc error: ") && line.ends_with(" out of memory");
}

// The lines of `text` without their newlines; a text not ending in one
// gives a last line that tells so.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      lines.push_back(std::string(text) + " (no newline)");
      break;
    }
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

// How a run ended, by the rule every run keeps: the whole result and its
// status, or no result and exactly one line of a fault with 101. The
// fault's line is the program's words for what ran short.
enum class Ending { Whole, Fault, Broken };

Ending check_ending(const RunResult& r, const WholeRun& whole, const fs::path& target, bool export_run) {
  if (r.outcome.end != testing::ChildOutcome::End::Exited) {
    ADD_FAILURE() << r.outcome << "\n" << r.err;
    return Ending::Broken;
  }
  if (r.exit_code == 0) {
    EXPECT_EQ(r.err, whole.vault_line);
    if (export_run) {
      EXPECT_EQ(r.out, "exported " + target.filename().string() + " (gedcom)\n");
      EXPECT_EQ(read_whole(target), whole.exported);
    } else {
      EXPECT_EQ(r.out, whole.stats);
    }
    return Ending::Whole;
  }
  if (r.exit_code != 101) {
    ADD_FAILURE() << "exit code " << r.exit_code << "\n" << r.err;
    return Ending::Broken;
  }
  // The vault line, when the load came so far, the C library's words, and
  // one line of the fault.
  std::string_view err = r.err;
  if (err.starts_with(whole.vault_line)) err.remove_prefix(whole.vault_line.size());
  std::vector<std::string> fault = lines_of(err);
  const auto c_library = std::ranges::count_if(fault, is_c_library_line);
  std::erase_if(fault, is_c_library_line);
  const bool one_fault_line = fault.size() == 1 && (fault[0] == "internal error: out of memory" ||
                                                    fault[0].starts_with("internal error: pthread_create has failed") ||
                                                    (c_library > 0 && fault[0] == "internal error: aborted"));
  EXPECT_TRUE(one_fault_line) << r.err;
  EXPECT_EQ(r.out, "") << r.err;
  EXPECT_FALSE(fs::exists(target));
  return Ending::Fault;
}

TEST(E2eExhaustion, EveryAddressSpaceLimitEndsInAResultOrAnInternalFault) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer reserves terabytes of address space for its shadow memory, so under any "
                  "address-space limit the program cannot start";
#endif
  Scratch s;
  bench::generate_vault(s.root() / "generated", bench::VaultShape{.persons = 20000});
  s.copy_vault(fs::path(ZR_SOURCE_DIR) / "examples" / "vault", "example");
  // From too little for the thread pool to enough for the whole run. Below
  // some 70 MB the system's own libraries fail in their start-up, before any
  // code of the program runs.
  const std::uint64_t limits_mb[] = {80, 90, 100, 130, 160, 200, 250, 300, 400};
  for (const std::string vault : {"example", "generated"}) {
    // The counters are brought in line once, so that any later change is a fault's.
    const WholeRun whole = whole_run(s, vault);
    const std::string counters = counters_of(s.root() / vault);
    int ended_by_fault = 0;
    int ended_well = 0;
    for (const std::uint64_t mb : limits_mb) {
      for (const bool export_run : {false, true}) {
        SCOPED_TRACE(fmt::format("{} {} under {} MB", vault, export_run ? "export" : "stats", mb));
        const fs::path target = s.root() / "limited.ged";
        fs::remove(target);
        const RunResult r =
            s.run_with_address_space_limit(export_run ? std::vector<std::string>{vault, "export", "limited.ged"}
                                                      : std::vector<std::string>{vault, "stats"},
                                           mb, 120);
        switch (check_ending(r, whole, target, export_run)) {
          case Ending::Whole: ++ended_well; break;
          case Ending::Fault: ++ended_by_fault; break;
          case Ending::Broken: break;
        }
        EXPECT_EQ(counters_of(s.root() / vault), counters);
      }
    }
    // The range reaches from too little to enough.
    EXPECT_GT(ended_by_fault, 0) << vault;
    EXPECT_GT(ended_well, 0) << vault;
  }
}

// Many runs at once near the limit where the thread pool starts or fails to
// start its threads: a pool thread that fails late, while the run says its
// result or after, must not add a line or change the status.
TEST(E2eExhaustion, ManyRunsAtOnceUnderLimitsEachEndWholeOrAsOneFault) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer reserves terabytes of address space for its shadow memory, so under any "
                  "address-space limit the program cannot start";
#endif
  Scratch s;
  s.copy_vault(fs::path(ZR_SOURCE_DIR) / "examples" / "vault", "example");
  const WholeRun whole = whole_run(s, "example");
  const std::string counters = counters_of(s.root() / "example");
  const std::uint64_t limits_mb[] = {160, 175, 190, 205, 220, 235, 250};
  constexpr int kRuns = 120;
  constexpr int kAtOnce = 8;
  std::atomic<int> next{0};
  std::vector<RunResult> results(kRuns);
  std::vector<std::thread> runners;
  for (int t = 0; t < kAtOnce; ++t) {
    runners.emplace_back([&] {
      for (int k = next++; k < kRuns; k = next++) {
        const std::uint64_t mb = limits_mb[static_cast<std::size_t>(k) % std::size(limits_mb)];
        const std::string target = fmt::format("run-{}.ged", k);
        results[static_cast<std::size_t>(k)] =
            s.run_with_address_space_limit(k % 2 == 0 ? std::vector<std::string>{"example", "stats"}
                                                      : std::vector<std::string>{"example", "export", target},
                                           mb, 120, fmt::format("-{}", k));
      }
    });
  }
  for (std::thread& runner : runners) runner.join();
  for (int k = 0; k < kRuns; ++k) {
    const bool export_run = k % 2 != 0;
    SCOPED_TRACE(fmt::format("run {}: {} under {} MB", k, export_run ? "export" : "stats",
                             limits_mb[static_cast<std::size_t>(k) % std::size(limits_mb)]));
    check_ending(results[static_cast<std::size_t>(k)], whole, s.root() / fmt::format("run-{}.ged", k), export_run);
  }
  EXPECT_EQ(counters_of(s.root() / "example"), counters);
}

}  // namespace
}  // namespace zr::e2e
