#pragma once
// A hash index from texts to small values, for the audit's one-off lookups
// over the whole tree: one block of slots, no allocation per key.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace zr::quality {

// Text -> value in one block of slots (open addressing, the hash kept in
// the slot): built once, then only read, from any thread.
template <class Value>
class FlatIndex {
 public:
  // Room for `count` keys.
  explicit FlatIndex(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    slots_.resize(size);
  }

  // The value of `key`, added with `value` when the key is new (at most
  // `count` keys); `key` must outlive the index.
  Value& find_or_add(std::string_view key, Value value) {
    const std::size_t h = std::hash<std::string_view>{}(key);
    std::size_t i = h & (slots_.size() - 1);
    for (; slots_[i].used; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].hash == h && slots_[i].key == key) return slots_[i].value;
    }
    slots_[i] = Slot{key, h, value, true};
    return slots_[i].value;
  }

  const Value* find(std::string_view key) const {
    const std::size_t h = std::hash<std::string_view>{}(key);
    for (std::size_t i = h & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[i];
      if (!s.used) return nullptr;
      if (s.hash == h && s.key == key) return &s.value;
    }
  }

 private:
  struct Slot {
    std::string_view key;
    std::size_t hash = 0;
    Value value{};
    bool used = false;
  };
  std::vector<Slot> slots_;
};

}  // namespace zr::quality
