#pragma once
// Pooled<T>: an optional value held once per process. Every record that holds
// the same value (a date, a page, a surname, a place) points at one shared
// copy, so an absent value costs one pointer and a repeated one nothing more.
//
// It reads as a `const std::optional<T>` does (`if (x)`, `*x`, `x->`,
// `value_or`, comparisons) and converts to `const std::optional<T>&` without a
// copy: the reference names the pooled object, which lives as long as the
// process. A pooled value itself never changes, so nothing hands out a
// mutable view of it: a holder changes only by taking another value, through
// assignment, `set` or `edit`. Copying copies the pointer. Any thread may
// make or read one; changing one holder is, as for any record, for one
// thread at a time.
#include <array>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>

namespace zr {

// How a pool hashes its values: std::hash, or `pool_hash` found by lookup.
template <class T>
struct PoolHash {
  std::size_t operator()(const T& v) const noexcept { return std::hash<T>{}(v); }
};
template <>
struct PoolHash<std::string> {
  using is_transparent = void;
  std::size_t operator()(std::string_view v) const noexcept { return std::hash<std::string_view>{}(v); }
};

namespace detail {

// The values of one type, kept in shards so that threads seldom wait on
// each other. Entries are engaged optionals that never move or go.
template <class T>
class ValuePool {
 public:
  template <class K>
  const std::optional<T>* intern(K&& value) {
    const std::size_t h = PoolHash<T>{}(value);
    // Most values repeat (places, pages, names): a thread first looks in the
    // values it met lately, which needs no lock. Entries never go, so a
    // remembered one stays valid.
    Recent& recent = recent_values()[h % kRecent];
    if (recent.hash == h && recent.value != nullptr && Equal{}(*recent.value, value)) return recent.value;
    Shard& shard = shards_[(h >> 7) % kShards];
    std::lock_guard lock(shard.mutex);
    if (auto it = shard.values.find(value); it != shard.values.end()) {
      recent = Recent{h, &*it};
      return &*it;
    }
    // A value met for the first time is not remembered: most such values
    // (a birth date) are never met again, and would push out those that are.
    return &*shard.values.emplace(std::in_place, std::forward<K>(value)).first;
  }

  static ValuePool& instance() {
    // Never destroyed: pooled values stay valid to the last moment of the process.
    static ValuePool* pool = new ValuePool;
    return *pool;
  }

 private:
  struct Hash {
    using is_transparent = void;
    // Not noexcept on purpose: the standard library then keeps each entry's
    // hash beside it instead of hashing the texts again on every lookup.
    template <class K>
    std::size_t operator()(const K& v) const {
      if constexpr (std::is_same_v<K, std::optional<T>>) {
        return PoolHash<T>{}(*v);
      } else {
        return PoolHash<T>{}(v);
      }
    }
  };
  struct Equal {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return unwrap(a) == unwrap(b);
    }
    template <class V>
    static const auto& unwrap(const V& v) {
      if constexpr (std::is_same_v<V, std::optional<T>>) {
        return *v;
      } else {
        return v;
      }
    }
  };
  struct Recent {
    std::size_t hash = 0;
    const std::optional<T>* value = nullptr;
  };
  static constexpr std::size_t kRecent = 4096;
  // One pool per type in the process, so one table per type and thread.
  static std::array<Recent, kRecent>& recent_values() {
    thread_local std::array<Recent, kRecent> table{};
    return table;
  }
  static constexpr std::size_t kShards = 64;
  struct Shard {
    std::mutex mutex;
    std::unordered_set<std::optional<T>, Hash, Equal> values;
  };
  std::array<Shard, kShards> shards_;
};

template <class T>
inline const std::optional<T> kNoValue{};

template <class U>
inline constexpr bool is_optional = false;
template <class U>
inline constexpr bool is_optional<std::optional<U>> = true;

}  // namespace detail

template <class T>
class Pooled {
 public:
  using value_type = T;

  Pooled() noexcept = default;
  Pooled(std::nullopt_t) noexcept {}
  Pooled(const T& v) : value_(pooled(v)) {}
  Pooled(T&& v) : value_(pooled(std::move(v))) {}
  Pooled(const std::optional<T>& v) : value_(v ? pooled(*v) : nullptr) {}
  Pooled(std::optional<T>&& v) : value_(v ? pooled(std::move(*v)) : nullptr) {}
  // Anything a T is made from ("text", a string_view, ...).
  template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, T> && !std::is_same_v<std::remove_cvref_t<U>, Pooled> &&
             !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> &&
             !std::is_same_v<std::remove_cvref_t<U>, std::optional<T>> && std::is_constructible_v<T, U&&>)
  explicit(!std::is_convertible_v<U&&, T>) Pooled(U&& v) : value_(pooled(pool_key(std::forward<U>(v)))) {}

  Pooled(const Pooled&) noexcept = default;
  Pooled& operator=(const Pooled&) noexcept = default;

  bool has_value() const noexcept { return value_ != nullptr; }
  explicit operator bool() const noexcept { return has_value(); }
  const T& operator*() const noexcept { return **value_; }
  const T* operator->() const noexcept { return &**value_; }
  const T& value() const { return as_optional().value(); }
  template <class U>
  T value_or(U&& fallback) const {
    return as_optional().value_or(std::forward<U>(fallback));
  }

  // The value as a std::optional, without a copy: the pooled object, or an
  // empty optional when absent.
  const std::optional<T>& as_optional() const noexcept { return value_ ? *value_ : detail::kNoValue<T>; }
  operator const std::optional<T>&() const noexcept { return as_optional(); }

  // Takes another value (anything a Pooled is made from).
  template <class U>
  void set(U&& v) {
    *this = Pooled(std::forward<U>(v));
  }
  void reset() noexcept { value_ = nullptr; }
  // Changes a copy of the value with `change(std::optional<T>&)` and holds
  // the result; every other holder of the old value keeps it.
  template <class F>
  void edit(F&& change) {
    std::optional<T> copy = as_optional();
    std::forward<F>(change)(copy);
    *this = Pooled(std::move(copy));
  }

  friend bool operator==(const Pooled& a, const Pooled& b) {
    // One pool per type: equal pooled values are one object.
    return a.value_ == b.value_ || a.as_optional() == b.as_optional();
  }
  friend bool operator==(const Pooled& a, std::nullopt_t) noexcept { return !a.has_value(); }
  friend bool operator==(const Pooled& a, const std::optional<T>& b) { return a.as_optional() == b; }
  template <class U>
  friend bool operator==(const Pooled& a, const std::optional<U>& b) {
    return a.as_optional() == b;
  }
  template <class U>
    requires(!std::is_same_v<U, Pooled> && !std::is_same_v<U, std::nullopt_t> && !detail::is_optional<U> &&
             requires(const T& t, const U& u) { t == u; })
  friend bool operator==(const Pooled& a, const U& b) { return a.as_optional() == b; }
  friend auto operator<=>(const Pooled& a, const Pooled& b) requires std::three_way_comparable<T> {
    return a.as_optional() <=> b.as_optional();
  }

 private:
  template <class V>
  static const std::optional<T>* pooled(V&& v) {
    return detail::ValuePool<T>::instance().intern(std::forward<V>(v));
  }
  // A text pool looks a view up as it is: a string is made only for a new value.
  template <class U>
  static decltype(auto) pool_key(U&& v) {
    if constexpr (std::is_same_v<T, std::string> && std::is_convertible_v<U&&, std::string_view>) {
      return std::string_view(std::forward<U>(v));
    } else {
      return T(std::forward<U>(v));
    }
  }

  // A pooled engaged optional, or null when absent.
  const std::optional<T>* value_ = nullptr;
};

// An optional text held in the pool.
using PooledText = Pooled<std::string>;

// A text held once per process, in the pool of PooledText, that is never
// absent: it reads as a const std::string, empty by default. Equal texts
// are one object, so two compare as two pointers.
class SharedText {
 public:
  SharedText() noexcept = default;
  SharedText(std::string_view s) : value_(s.empty() ? nullptr : &**pool().intern(s)) {}
  SharedText(const std::string& s) : SharedText(std::string_view(s)) {}
  SharedText(std::string&& s) : value_(s.empty() ? nullptr : &**pool().intern(std::move(s))) {}
  SharedText(const char* s) : SharedText(std::string_view(s)) {}

  const std::string& str() const noexcept { return value_ ? *value_ : empty_text(); }
  operator const std::string&() const noexcept { return str(); }
  bool empty() const noexcept { return value_ == nullptr; }

  friend bool operator==(const SharedText& a, const SharedText& b) noexcept { return a.value_ == b.value_; }
  template <class S>
    requires(!std::is_same_v<S, SharedText> && std::is_convertible_v<const S&, std::string_view>)
  friend bool operator==(const SharedText& a, const S& b) noexcept {
    return std::string_view(a.str()) == std::string_view(b);
  }

 private:
  static detail::ValuePool<std::string>& pool() { return detail::ValuePool<std::string>::instance(); }
  static const std::string& empty_text() noexcept {
    static const std::string empty;
    return empty;
  }
  const std::string* value_ = nullptr;
};

}  // namespace zr
