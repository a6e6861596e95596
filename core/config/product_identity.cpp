/*
 * Holds the process-wide product identity: the first registration stores it once under
 * std::call_once and publishes a pointer to it, which readers load without a lock and replace with
 * a built-in fallback while it is null.
 */
#include "config/product_identity.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace zr {
namespace {

std::once_flag g_once;
std::optional<ProductIdentity> g_storage;
// Published after g_storage is filled, so readers never take a lock.
std::atomic<const ProductIdentity*> g_registered{nullptr};

}  // namespace

// On a later call the lambda does not run, so `set` stays false and the passed identity is
// discarded.
bool register_product_identity(ProductIdentity identity) {
  bool set = false;
  std::call_once(g_once, [&] {
    g_storage.emplace(std::move(identity));
    g_registered.store(&*g_storage, std::memory_order_release);
    set = true;
  });
  return set;
}

const ProductIdentity* registered_product_identity() noexcept { return g_registered.load(std::memory_order_acquire); }

const ProductIdentity& product_identity() noexcept {
  static const ProductIdentity fallback{"wendmark", "Wendmark", "0.0.0"};
  const ProductIdentity* registered = registered_product_identity();
  return registered != nullptr ? *registered : fallback;
}

}  // namespace zr
