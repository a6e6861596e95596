#pragma once
// The product's identity, registered once by the program at start-up and
// read by whoever needs the application's name or folder.
#include <string>

namespace zr {

struct ProductIdentity {
  std::string application_id;  // also the name of the per-user data folder
  std::string display_name;
  std::string version;
  friend bool operator==(const ProductIdentity&, const ProductIdentity&) = default;
};

// Sets the process-wide identity. Only the first call has an effect; it
// answers true, every later call false.
bool register_product_identity(ProductIdentity identity);

// The registered identity, or nullptr while none has been registered.
const ProductIdentity* registered_product_identity() noexcept;

// The registered identity, or "wendmark" / "Wendmark" / "0.0.0" when none has
// been registered.
const ProductIdentity& product_identity() noexcept;

}  // namespace zr
