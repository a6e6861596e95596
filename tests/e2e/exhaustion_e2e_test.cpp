// The program short of memory, of address space or of threads: whatever the
// limit, a run ends within bounds with its result, an error or an internal
// fault, never with a signal or a hang, and a fault leaves nothing written.
#include <string>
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
    const RunResult whole_stats = s.run({vault, "stats"});
    ASSERT_EQ(whole_stats.exit_code, 0) << whole_stats.err;
    const RunResult whole_export = s.run({vault, "export", "whole.ged"});
    ASSERT_EQ(whole_export.exit_code, 0) << whole_export.err;
    const std::string exported = read_whole(s.root() / "whole.ged");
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
        if (r.outcome.end != testing::ChildOutcome::End::Exited) {
          ADD_FAILURE() << r.outcome << "\n" << r.err;
          continue;
        }
        switch (r.exit_code) {
          case 0:
            ++ended_well;
            EXPECT_EQ(r.err, whole_stats.err);
            if (export_run) {
              EXPECT_EQ(r.out, "exported limited.ged (gedcom)\n");
              EXPECT_EQ(read_whole(target), exported);
            } else {
              EXPECT_EQ(r.out, whole_stats.out);
            }
            break;
          case 101: {
            ++ended_by_fault;
            // The vault line, when the load came so far, and one line of the
            // fault; a thread the pool cannot start speaks in its own words.
            std::string fault = r.err;
            if (const std::size_t at = fault.find(whole_stats.err); at != std::string::npos) {
              fault.erase(at, whole_stats.err.size());
            }
            // A fatal error of the C library says why before the program's line.
            const bool c_library = fault.starts_with("Fatal glibc error: ") &&
                                   fault.find(" out of memory\n") != std::string::npos &&
                                   fault.ends_with("\ninternal error: aborted\n");
            EXPECT_TRUE(fault == "internal error: out of memory\n" || c_library ||
                        (fault.starts_with("internal error: pthread_create has failed") &&
                         fault.find('\n') == fault.size() - 1))
                << r.err;
            // A fault may come after stats printed its figures (the workers'
            // end, at exit): then they are whole, never cut.
            if (export_run || r.out != whole_stats.out) {
              EXPECT_EQ(r.out, "");
            }
            EXPECT_FALSE(fs::exists(target));
            break;
          }
          default: ADD_FAILURE() << "exit code " << r.exit_code << "\n" << r.err;
        }
        EXPECT_EQ(counters_of(s.root() / vault), counters);
      }
    }
    // The range reaches from too little to enough.
    EXPECT_GT(ended_by_fault, 0) << vault;
    EXPECT_GT(ended_well, 0) << vault;
  }
}

}  // namespace
}  // namespace zr::e2e
