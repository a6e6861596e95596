/*
 * Finds the year in a free-text date in two passes: first any dual-year token, then the first run
 * of exactly four digits. The result is reached through a process-wide function pointer that can
 * be set once, and readers call hooked_year_of_date, which uses year_of_date while no hook is
 * stored.
 */
#include "dates/dates.h"

#include <atomic>

#include "text/text.h"

namespace zr::dates {
namespace {

// Null means no hook is stored. The pointer is atomic so that setting and reading it from
// different threads needs no lock.
std::atomic<YearOfDateFn> g_hook{nullptr};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Callers pass only ASCII digits, at most four of them, so the value cannot overflow.
int digits_value(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// "YYYY/S" with S the last 1, 2 or 4 digits of the year after YYYY.
std::optional<std::int32_t> dual_year(std::string_view token) {
  std::size_t slash = token.find('/');
  // The slash must sit right after four leading characters, which must all be digits.
  if (slash != 4) return std::nullopt;
  for (std::size_t i = 0; i < 4; ++i)
    if (!is_digit(token[i])) return std::nullopt;
  std::string_view suffix = token.substr(5);
  if (suffix.empty() || suffix.size() > 4) return std::nullopt;
  for (char c : suffix)
    if (!is_digit(c)) return std::nullopt;
  // "1799/0" gives next = 1800 and 1800 % 10 = 0, a match, so the result is 1800. "1700/02" fails
  // because 1701 % 100 = 1. A three-digit suffix passes the checks but never matches.
  int next = digits_value(token.substr(0, 4)) + 1;
  int s = digits_value(suffix);
  bool match = (suffix.size() == 1 && s == next % 10) || (suffix.size() == 2 && s == next % 100) ||
               (suffix.size() == 4 && s == next);
  return match ? std::optional<std::int32_t>(next) : std::nullopt;
}

}  // namespace

std::optional<std::int32_t> year_of_date(std::string_view date) {
  // Dual years first, over every token, so one wins over a plain year before it.
  std::size_t i = 0;
  while (i < date.size()) {
    std::size_t ws = text::white_space_at(date, i);
    if (ws != 0) {
      i += ws;
      continue;
    }
    // A token runs up to the next white space.
    std::size_t end = i + 1;
    while (end < date.size() && text::white_space_at(date, end) == 0) ++end;
    if (auto y = dual_year(date.substr(i, end - i))) return y;
    i = end;
  }
  for (std::size_t k = 0; k < date.size();) {
    if (!is_digit(date[k])) {
      ++k;
      continue;
    }
    std::size_t end = k;
    while (end < date.size() && is_digit(date[end])) ++end;
    // Only a run of exactly four digits counts, so "12345" is skipped whole rather than read as
    // 1234. "c. 1850s" gives 1850.
    if (end - k == 4) return digits_value(date.substr(k, 4));
    k = end;
  }
  return std::nullopt;
}

void set_year_of_date_hook(YearOfDateFn fn) {
  YearOfDateFn expected = nullptr;
  // The exchange succeeds only while the hook still holds null, so once a function is stored it
  // stays.
  g_hook.compare_exchange_strong(expected, fn, std::memory_order_acq_rel);
}

YearOfDateFn year_of_date_hook() {
  YearOfDateFn fn = g_hook.load(std::memory_order_acquire);
  return fn ? fn : &year_of_date;
}

std::optional<std::int32_t> hooked_year_of_date(std::string_view date) { return year_of_date_hook()(date); }

}  // namespace zr::dates
