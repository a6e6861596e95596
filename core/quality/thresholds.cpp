/*
 * A set-once, process-wide thresholds record: the first registration wins, and readers get the
 * defaults until that copy is published.
 */
#include "quality/thresholds.h"

#include <atomic>
#include <mutex>

namespace zr::quality {
namespace {

struct Cell {
  std::once_flag once;
  std::atomic<bool> written{false};
  ValidationThresholds value;
};

Cell& cell() {
  static Cell c;
  return c;
}

const ValidationThresholds kDefaults{};

}  // namespace

void register_validation_thresholds(const ValidationThresholds& thresholds) {
  Cell& c = cell();
  std::call_once(c.once, [&] {
    c.value = thresholds;
    c.written.store(true, std::memory_order_release);
  });
}

const ValidationThresholds& validation_thresholds() {
  const Cell& c = cell();
  // The acquire load pairs with the release store made inside call_once, so a reader that sees the
  // flag set also sees the fully copied value.
  return c.written.load(std::memory_order_acquire) ? c.value : kDefaults;
}

}  // namespace zr::quality
