#include "platform/temporary_names.h"

#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <cstring>

namespace zr::platform::temporary_names {
namespace {

// A slot is read by the clean-up only while named; its owner fills it while
// taken, and publishes it with one atomic store.
enum SlotState : int { kFree, kTaken, kNamed };
struct Slot {
  std::atomic<int> state{kFree};
  int folder = -1;
  char name[32] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);
// More atomic files than this open at once go without the clean-up.
constexpr int kSlots = 16;
Slot slots[kSlots];

}  // namespace

int remember(int folder, std::string_view name) noexcept {
  // A name cut short could name another file.
  if (name.empty() || name.size() >= sizeof slots[0].name) return -1;
  for (int k = 0; k < kSlots; ++k) {
    Slot& slot = slots[k];
    int free = kFree;
    if (!slot.state.compare_exchange_strong(free, kTaken, std::memory_order_acquire)) continue;
    slot.folder = folder;
    std::memcpy(slot.name, name.data(), name.size());
    slot.name[name.size()] = '\0';
    slot.state.store(kNamed, std::memory_order_release);
    return k;
  }
  return -1;
}

void forget(int slot) noexcept {
  if (slot >= 0 && slot < kSlots) slots[slot].state.store(kFree, std::memory_order_release);
}

void remove_all() noexcept {
  for (Slot& slot : slots) {
    // Best effort: the process is ending, and nothing can be said about it.
    if (slot.state.load(std::memory_order_acquire) == kNamed) (void)::unlinkat(slot.folder, slot.name, 0);
  }
}

}  // namespace zr::platform::temporary_names
