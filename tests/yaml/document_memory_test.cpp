// The YAML parser when its memory runs out: every failed allocation of the
// parser ends the parse with std::bad_alloc, at once, never with a document
// or an endless wait for the next event.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "yaml/document.h"

namespace {

// The allocations of libyaml, counted, and the one numbered `fail_at` (from
// 1) refused. libyaml is a shared library that allocates through these two
// functions of its own, so the program's definitions stand in for them.
std::size_t allocations = 0;
std::size_t fail_at = 0;

bool refuse() { return ++allocations == fail_at; }

}  // namespace

extern "C" void* yaml_malloc(std::size_t size) { return refuse() ? nullptr : std::malloc(size ? size : 1); }
extern "C" void* yaml_realloc(void* ptr, std::size_t size) {
  if (refuse()) return nullptr;
  return ptr ? std::realloc(ptr, size ? size : 1) : std::malloc(size ? size : 1);
}

namespace zr::yaml {
namespace {

// Grows libyaml's token queue, stacks and scalar buffers on the way.
std::string busy_front_matter() {
  std::string text = "type: person\nname: &n \"" + std::string(300, 'x') + "\"\nlist:\n";
  for (int i = 0; i < 40; ++i) text += "  - {a: [1, 2, {b: *n}], c: 'q'}\n";
  return text;
}

TEST(YamlDocumentMemory, EveryRefusedAllocationEndsTheParseWithBadAlloc) {
  const std::string text = busy_front_matter();
  allocations = 0;
  fail_at = 0;
  const Document whole = Document::parse(text);
  ASSERT_FALSE(whole.error()) << whole.error()->text();
  const std::size_t needed = allocations;
  ASSERT_GT(needed, 10u) << "libyaml's allocations are not seen: it is not linked as a shared library";

  // A parse that never ends is ended by the alarm and shows as a signal.
  const testing::ChildOutcome outcome = testing::run_in_child([&] {
    ::alarm(20);
    // The first refusal is the parser's own initialisation.
    allocations = 0;
    fail_at = 1;
    try {
      (void)Document::parse("a: 1\n");
      std::fprintf(stderr, "the parser could not start, yet a document came back\n");
      return 1;
    } catch (const std::bad_alloc&) {
    }
    for (std::size_t k = 1; k <= needed; ++k) {
      allocations = 0;
      fail_at = k;
      try {
        (void)Document::parse(text);
        std::fprintf(stderr, "allocation %zu of %zu refused, yet a document came back\n", k, needed);
        return 1;
      } catch (const std::bad_alloc&) {
      }
    }
    return 0;
  });
  EXPECT_EQ(outcome, testing::ChildOutcome::exited(0)) << outcome;
}

}  // namespace
}  // namespace zr::yaml
