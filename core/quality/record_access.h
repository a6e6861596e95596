#pragma once
// What the checks read of the tree's records: the years of events and the
// present partners of a family (persons by identity: model/tree_lookup.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/model.h"
#include "model/tree.h"
#include "model/tree_lookup.h"

namespace zr::quality {

// The records a worker checks at a time when a check runs on the pool.
inline constexpr std::size_t kRecordsPerChunk = 256;

// The year of the event's date text through the year-of-date hook; none
// without a date text or a year in it.
std::optional<std::int32_t> event_year(const Event& event);
std::optional<std::int32_t> event_year(const std::optional<Event>& event);
std::optional<std::int32_t> event_year(const Boxed<Event>& event);

// The texts joined with `separator` between neighbours.
template <class Range>
std::string join_texts(const Range& texts, std::string_view separator) {
  std::string out;
  bool first = true;
  for (const auto& t : texts) {
    if (!first) out.append(separator);
    out.append(t);
    first = false;
  }
  return out;
}

// The partners a family records, first then second, absent ones left out.
// The first slot holds no partner when its text is empty.
class FamilyPartners {
 public:
  explicit FamilyPartners(const Family& family);
  // A view into this object: only of a named one.
  std::span<const std::string* const> ids() const& { return {ids_.data(), count_}; }
  std::span<const std::string* const> ids() const&& = delete;
  auto begin() const { return ids_.begin(); }
  auto end() const { return ids_.begin() + static_cast<std::ptrdiff_t>(count_); }

 private:
  std::array<const std::string*, 2> ids_{};
  std::size_t count_ = 0;
};

}  // namespace zr::quality
