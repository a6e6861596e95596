#pragma once
// Text rules of the record builders: trimmed or as-written texts, a blank
// text counting as absent. Each takes the text over and moves it when it is
// kept unchanged.
#include <optional>
#include <string>

#include "model/pooled.h"
#include "text/text.h"

namespace zr::person {

// The trimmed text; none when absent or blank.
inline std::optional<std::string> trimmed_or_none(std::optional<std::string>&& s) {
  if (!s) return std::nullopt;
  std::string_view t = text::trim(*s);
  if (t.empty()) return std::nullopt;
  if (t.size() == s->size()) return std::move(s);
  return std::string(t);
}

// The trimmed text as pooled; none when absent or blank. A text the pool
// holds already is found by its view: no string is made for it.
inline PooledText pooled_trimmed(const std::optional<std::string>& s) {
  if (!s) return std::nullopt;
  std::string_view t = text::trim(*s);
  if (t.empty()) return std::nullopt;
  return PooledText(t);
}

// The text as written; none when absent or blank.
inline std::optional<std::string> non_blank_or_none(std::optional<std::string>&& s) {
  if (!s || text::is_blank(*s)) return std::nullopt;
  return std::move(s);
}

}  // namespace zr::person
