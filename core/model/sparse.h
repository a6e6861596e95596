#pragma once
// Sparse<T>: a value that most records leave empty (a list, a map, a record
// of lists), held behind one pointer and only once it has something in it:
// an empty one costs eight bytes and no allocation.
//
// Reading never allocates. An absent value reads as a shared empty T: `*x`,
// `x->`, the conversion to `const T&`, and for a container its own reading
// members (begin/end, size, empty, [], find, ...). Non-const begin/end/find
// of an absent value give the shared empty container's iterators, through
// which nothing can be written. Adding (push_back, emplace, try_emplace, a
// map's [] ...) or `edit()` first gives the holder a T of its own. Copies are
// deep; equality is by value, an absent value equal to an empty one.
#include <compare>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace zr {

namespace detail {

// A container's member types, for code (and test printers) that ask for them.
template <class T>
concept Container = requires {
  typename T::iterator;
};

template <class T>
struct SparseTypes {};
template <Container T>
struct SparseTypes<T> {
  using value_type = typename T::value_type;
  using size_type = typename T::size_type;
  using iterator = typename T::iterator;
  using const_iterator = typename T::const_iterator;
};

}  // namespace detail

template <class T>
class Sparse : public detail::SparseTypes<T> {
 public:
  Sparse() noexcept = default;
  Sparse(T v) { *this = std::move(v); }
  Sparse(const Sparse& o) : p_(o.empty() ? nullptr : std::make_unique<T>(*o.p_)) {}
  Sparse(Sparse&&) noexcept = default;
  Sparse& operator=(const Sparse& o) {
    if (this != &o) p_ = o.empty() ? nullptr : std::make_unique<T>(*o.p_);
    return *this;
  }
  Sparse& operator=(Sparse&&) noexcept = default;
  Sparse& operator=(T v) {
    if (v.empty()) {
      p_.reset();
    } else if (p_) {
      *p_ = std::move(v);
    } else {
      p_ = std::make_unique<T>(std::move(v));
    }
    return *this;
  }

  const T& value() const noexcept { return p_ ? *p_ : empty_value(); }
  operator const T&() const noexcept { return value(); }
  const T& operator*() const noexcept { return value(); }
  const T* operator->() const noexcept { return &value(); }
  // The value to change in place, made present first.
  T& edit() {
    if (!p_) p_ = std::make_unique<T>();
    return *p_;
  }
  // The value when present (to change in place, for a non-const holder);
  // null when absent.
  T* get() noexcept { return p_.get(); }
  const T* get() const noexcept { return p_.get(); }
  bool empty() const { return !p_ || p_->empty(); }
  void clear() noexcept { p_.reset(); }

  // A container's own members.
  auto begin() const requires detail::Container<T> { return value().begin(); }
  auto end() const requires detail::Container<T> { return value().end(); }
  auto cbegin() const requires detail::Container<T> { return value().begin(); }
  auto cend() const requires detail::Container<T> { return value().end(); }
  auto begin() requires detail::Container<T> { return view().begin(); }
  auto end() requires detail::Container<T> { return view().end(); }
  auto size() const requires detail::Container<T> { return value().size(); }
  decltype(auto) front() const requires detail::Container<T> { return value().front(); }
  decltype(auto) back() const requires detail::Container<T> { return value().back(); }
  decltype(auto) front() requires detail::Container<T> { return view().front(); }
  decltype(auto) back() requires detail::Container<T> { return view().back(); }
  template <class I>
  decltype(auto) operator[](I&& i) const {
    return value()[std::forward<I>(i)];
  }
  template <class I>
  decltype(auto) operator[](I&& i) {
    // A map's [] adds; a list's reads an element that is there.
    if constexpr (requires { typename T::key_type; }) {
      return edit()[std::forward<I>(i)];
    } else {
      return view()[std::forward<I>(i)];
    }
  }
  template <class K>
  decltype(auto) at(const K& k) const {
    return value().at(k);
  }
  template <class K>
  auto find(const K& k) const {
    return value().find(k);
  }
  template <class K>
  auto find(const K& k) {
    return view().find(k);
  }
  template <class K>
  bool contains(const K& k) const {
    return value().contains(k);
  }
  template <class K>
  auto count(const K& k) const {
    return value().count(k);
  }
  template <class... A>
  decltype(auto) push_back(A&&... a) {
    return edit().push_back(std::forward<A>(a)...);
  }
  template <class... A>
  decltype(auto) emplace_back(A&&... a) {
    return edit().emplace_back(std::forward<A>(a)...);
  }
  template <class... A>
  decltype(auto) emplace(A&&... a) {
    return edit().emplace(std::forward<A>(a)...);
  }
  template <class... A>
  decltype(auto) try_emplace(A&&... a) {
    return edit().try_emplace(std::forward<A>(a)...);
  }
  template <class... A>
  decltype(auto) insert(A&&... a) {
    return edit().insert(std::forward<A>(a)...);
  }
  void reserve(std::size_t n) {
    if (n != 0) edit().reserve(n);
  }

  friend bool operator==(const Sparse& a, const Sparse& b) { return a.value() == b.value(); }
  friend bool operator==(const Sparse& a, const T& b) { return a.value() == b; }

 private:
  static const T& empty_value() noexcept {
    static const T empty{};
    return empty;
  }
  // Stays empty: only iterators and lookups are taken of it.
  T& view() {
    if (p_) return *p_;
    static T empty{};
    return empty;
  }
  std::unique_ptr<T> p_;
};

}  // namespace zr
