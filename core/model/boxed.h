#pragma once
// Boxed<T>: an optional T held behind one pointer, for a large value that
// many records lack: an absent one costs eight bytes. It reads as a
// std::optional<T> does (`if (x)`, `*x`, `x->`, comparisons, and `get()` as
// a pointer, null when absent); copies are deep.
#include <memory>
#include <optional>
#include <utility>

namespace zr {

template <class T>
class Boxed {
 public:
  Boxed() noexcept = default;
  explicit Boxed(T v) : p_(std::make_unique<T>(std::move(v))) {}
  explicit Boxed(std::optional<T> v) : p_(v ? std::make_unique<T>(std::move(*v)) : nullptr) {}
  Boxed(const Boxed& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
  Boxed(Boxed&&) noexcept = default;
  Boxed& operator=(const Boxed& o) {
    if (this != &o) p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
    return *this;
  }
  Boxed& operator=(Boxed&&) noexcept = default;
  Boxed& operator=(std::nullopt_t) noexcept {
    p_.reset();
    return *this;
  }
  Boxed& operator=(T v) {
    p_ = std::make_unique<T>(std::move(v));
    return *this;
  }
  Boxed& operator=(std::optional<T> v) { return *this = Boxed(std::move(v)); }

  bool has_value() const noexcept { return p_ != nullptr; }
  explicit operator bool() const noexcept { return has_value(); }
  const T& operator*() const noexcept { return *p_; }
  T& operator*() noexcept { return *p_; }
  const T* operator->() const noexcept { return p_.get(); }
  T* operator->() noexcept { return p_.get(); }
  const T* get() const noexcept { return p_.get(); }
  void reset() noexcept { p_.reset(); }

  friend bool operator==(const Boxed& a, const Boxed& b) { return a.p_ && b.p_ ? *a.p_ == *b.p_ : a.p_ == b.p_; }
  friend bool operator==(const Boxed& a, std::nullopt_t) noexcept { return !a.p_; }
  friend bool operator==(const Boxed& a, const T& b) { return a.p_ && *a.p_ == b; }

 private:
  std::unique_ptr<T> p_;
};

}  // namespace zr
