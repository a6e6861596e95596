/*
 * Implements the shared text rules directly on UTF-8 bytes. Trimming moves forward with
 * white_space_at and backward with last_start, and can also drop commas. Name keys come from
 * append_key_chars, which lower-cases ASCII inline and other code points through the lower_table.h
 * tables, and folds white-space runs into one blank. name_key and CommaPrefixKeys share that
 * routine, so each prefix's key is a leading slice of the whole text's key.
 */
#include "text/text.h"

#include <algorithm>
#include <vector>

#include "text/lower_table.h"
#include "text/utf8.h"

namespace zr::text {
namespace {

// Start of the code point that ends at s[end-1], when one decodes exactly
// up to `end`; otherwise end - 1.
std::size_t last_start(std::string_view s, std::size_t end, char32_t& c) {
  std::size_t start = end;
  // Steps back at most four bytes, the longest UTF-8 sequence, and stops at the first byte that is
  // not a continuation byte (10xxxxxx).
  for (int k = 0; k < 4 && start > 0; ++k) {
    --start;
    if ((static_cast<unsigned char>(s[start]) & 0xC0) != 0x80) break;
  }
  std::size_t len = 0;
  c = utf8::decode(s, start, len);
  // The candidate must decode and end exactly at `end`. For C3 A9 with end 2, start goes to 0 and
  // decode gives length 2, so 0 is returned; a stray continuation byte gives kInvalid and end - 1.
  if (c == utf8::kInvalid || start + len != end) {
    c = utf8::kInvalid;
    return end - 1;
  }
  return start;
}

// Appends the full lowercase mapping of a non-ASCII code point.
void append_lower(std::string& out, char32_t c) {
  using namespace detail;
  const LowerPair* end = kLowerSingle + kLowerSingleCount;
  // lower_bound needs kLowerSingle sorted by `from`; the code points that map to several
  // characters are then scanned one by one.
  const LowerPair* it =
      std::lower_bound(kLowerSingle, end, c, [](const LowerPair& p, char32_t v) { return p.from < v; });
  if (it != end && it->from == c) {
    utf8::append(out, it->to);
    return;
  }
  for (std::size_t i = 0; i < kLowerMultiCount; ++i) {
    if (kLowerMulti[i].from == c) {
      for (std::uint8_t k = 0; k < kLowerMulti[i].count; ++k) utf8::append(out, kLowerMulti[i].to[k]);
      return;
    }
  }
  // A code point with no mapping is appended unchanged.
  utf8::append(out, c);
}

std::size_t trimmed_begin(std::string_view s, bool commas) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    // Commas are dropped one byte at a time, and only when `commas` is set; white space may be
    // several bytes, so white_space_at supplies its length.
    if (commas && s[begin] == ',') {
      ++begin;
      continue;
    }
    std::size_t len = white_space_at(s, begin);
    if (len == 0) break;
    begin += len;
  }
  return begin;
}

std::size_t trimmed_end(std::string_view s, bool commas, std::size_t begin) {
  std::size_t end = s.size();
  while (end > begin) {
    if (commas && s[end - 1] == ',') {
      --end;
      continue;
    }
    char32_t c;
    std::size_t start = last_start(s, end, c);
    // A broken byte ends trimming, just as a visible character does.
    if (c == utf8::kInvalid || !is_white_space(c)) break;
    end = start;
  }
  return end;
}

std::string_view trim_ends(std::string_view s, bool commas) {
  std::size_t begin = trimmed_begin(s, commas);
  return s.substr(begin, trimmed_end(s, commas, begin) - begin);
}

}  // namespace

bool is_white_space(char32_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000: return true;
    // The eleven code points U+2000 to U+200A, added to the fourteen listed, make 25.
    default: return c >= 0x2000 && c <= 0x200A;
  }
}

std::size_t white_space_at(std::string_view s, std::size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  // In ASCII only space and 09 to 0D count; U+0085 and U+00A0 are two bytes long and go through
  // decode.
  if (b < 0x80) return (b == 0x20 || (b >= 0x09 && b <= 0x0D)) ? 1 : 0;
  std::size_t len = 0;
  char32_t c = utf8::decode(s, i, len);
  return c != utf8::kInvalid && is_white_space(c) ? len : 0;
}

std::string_view trim_start(std::string_view s) { return s.substr(trimmed_begin(s, false)); }

std::string_view trim_end(std::string_view s) { return s.substr(0, trimmed_end(s, false, 0)); }

std::string_view trim(std::string_view s) {
  // Most texts begin and end with a visible ASCII character: nothing to trim.
  auto visible = [](char c) { return c > 0x20 && c < 0x7F; };
  // Any end byte outside 0x21 to 0x7E, UTF-8 bytes included, takes the full path, which may still
  // trim nothing.
  if (!s.empty() && visible(s.front()) && visible(s.back())) return s;
  return trim_ends(s, false);
}

bool is_blank(std::string_view s) { return trim_start(s).empty(); }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, {}, lower, lower);
}

std::optional<std::string> trimmed_non_blank(std::string_view s) {
  auto t = trim(s);
  if (t.empty()) return std::nullopt;
  return std::string(t);
}

namespace {

// The key characters of a text already trimmed at its start: lower-cased,
// each white-space run one blank, nothing trimmed at the end. With `commas`,
// the key's length before each comma is recorded.
void append_key_chars(std::string& key, std::string_view s, std::vector<std::size_t>* commas) {
  // after_space starts false, so a leading blank would be kept; callers must pass text already
  // trimmed at its start.
  bool after_space = false;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      if (b == 0x20 || (b >= 0x09 && b <= 0x0D)) {
        if (!after_space) key.push_back(' ');
        after_space = true;
      } else {
        // The position is recorded before the comma is pushed, so it is the key length of the text
        // before that comma.
        if (b == ',' && commas) commas->push_back(key.size());
        key.push_back(static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b));
        after_space = false;
      }
      ++i;
      continue;
    }
    std::size_t len = 0;
    char32_t c = utf8::decode(s, i, len);
    if (c == utf8::kInvalid) {
      // decode gives length 1 here, so only this byte is copied and scanning resumes at the next
      // one.
      key.push_back(static_cast<char>(b));  // broken bytes pass through as they are
      after_space = false;
    } else if (is_white_space(c)) {
      if (!after_space) key.push_back(' ');
      after_space = true;
    } else {
      append_lower(key, c);
      after_space = false;
    }
    i += len;
  }
}

}  // namespace

std::string name_key(std::string_view name) {
  // For " , Ann  Lee, " trimming leaves "Ann  Lee", whose key is "ann lee".
  std::string_view s = trim_ends(name, true);
  std::string key;
  key.reserve(s.size());
  append_key_chars(key, s, nullptr);
  return key;
}

CommaPrefixKeys::CommaPrefixKeys(std::string_view text) {
  // Lower-casing and blank runs work character by character, so the key of
  // a prefix is the start of the whole text's key, trimmed at its end.
  const std::size_t begin = trimmed_begin(text, true);
  // Each comma trimmed off the start ends an empty leading part, so that prefix's key ends at 0.
  for (std::size_t i = 0; i < begin; ++i) {
    if (text[i] == ',') ends_.push_back(0);
  }
  key_.reserve(text.size());
  append_key_chars(key_, text.substr(begin), &ends_);
  ends_.push_back(key_.size());
  // Each end is pulled back over trailing blanks and commas, as name_key trims that prefix. "Lee,
  // Ann" has key "lee, ann" and ends 3 and 8, so key(1) is "lee".
  for (std::size_t& end : ends_) {
    while (end > 0 && (key_[end - 1] == ' ' || key_[end - 1] == ',')) --end;
  }
}

std::string strip_xref_ats(std::string_view id) {
  // Only one at-sign per end: "@I1@" gives "I1", while "@@" is too short and comes back as it is.
  if (id.size() >= 3 && id.front() == '@' && id.back() == '@') return std::string(id.substr(1, id.size() - 2));
  return std::string(id);
}

std::string_view trim_xref_ats(std::string_view id) {
  const std::size_t first = id.find_first_not_of('@');
  if (first == std::string_view::npos) return {};
  // For "@@I9@@" first is 2 and the last non-at-sign is 3, so the length is 2 and the result is
  // "I9".
  return id.substr(first, id.find_last_not_of('@') - first + 1);
}

IdentityPair ordered_pair(std::string_view a, std::string_view b) {
  if (a == b) return {std::string(a), std::nullopt};
  // Byte-order swap, so (a, b) and (b, a) give the same pair.
  if (b < a) std::swap(a, b);
  return {std::string(a), std::string(b)};
}

std::optional<std::string> join_with_space(std::optional<std::string_view> a, std::optional<std::string_view> b) {
  std::string_view ta = a ? trim(*a) : std::string_view{};
  std::string_view tb = b ? trim(*b) : std::string_view{};
  // Blank inputs trim to empty and count as absent.
  if (ta.empty() && tb.empty()) return std::nullopt;
  if (ta.empty()) return std::string(tb);
  if (tb.empty()) return std::string(ta);
  std::string out;
  out.reserve(ta.size() + 1 + tb.size());
  out.append(ta).push_back(' ');
  out.append(tb);
  return out;
}

}  // namespace zr::text
