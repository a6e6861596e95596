#pragma once
// Small text rules shared by every module: white space, name keys, identity
// pairs and joined names. Texts are UTF-8; byte order is the order of the
// UTF-8 bytes (the order of code points).
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zr::text {

// The first eight bytes of a text as a number that orders as the bytes do
// (a shorter text padded with zero bytes): most byte-order comparisons of
// texts that differ early are decided by it; equal numbers decide nothing.
inline std::uint64_t byte_order_head(std::string_view s) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < 8; ++i) v = v << 8 | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
  return v;
}

// The Unicode White_Space property (25 code points).
bool is_white_space(char32_t c);

// Byte length of the white-space character that starts at s[i], 0 when the
// character there is not white space.
std::size_t white_space_at(std::string_view s, std::size_t i);

// Removes white space at both ends.
std::string_view trim(std::string_view s);
std::string_view trim_start(std::string_view s);
std::string_view trim_end(std::string_view s);

// Empty after trimming.
bool is_blank(std::string_view s);

// The trimmed text, or none when it is blank.
std::optional<std::string> trimmed_non_blank(std::string_view s);

// The trimmed text; empty when absent.
inline std::string_view trimmed_or_empty(const std::optional<std::string>& s) {
  return s ? trim(*s) : std::string_view{};
}

// Equal byte for byte, except that ASCII letters match in either case.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

// Comparison key of a name: white space and commas trimmed at both ends,
// every other character lower-cased on its own (full Unicode mapping, no
// context or language rules), each inner white-space run one U+0020.
std::string name_key(std::string_view name);

// The name keys of the comma prefixes of a text, made in one pass: key(k) is
// name_key of the first k comma-separated parts (k from 1 to count(); the
// last is the whole text). A text of n commas has n + 1 parts.
class CommaPrefixKeys {
 public:
  explicit CommaPrefixKeys(std::string_view text);
  std::size_t count() const { return ends_.size(); }
  std::string_view key(std::size_t k) const { return std::string_view(key_).substr(0, ends_[k - 1]); }

 private:
  std::string key_;                // the whole text's key before its end is trimmed
  std::vector<std::size_t> ends_;  // per prefix, where its key ends in key_
};

// Drops one at-sign from each end of a text of three or more bytes that
// begins and ends with one; anything else comes back unchanged.
std::string strip_xref_ats(std::string_view id);

// Drops every at-sign at either end: how an identity reads where it names
// nobody ("@@I9@@" and "@I9" read "I9", "@@@" the empty text).
std::string_view trim_xref_ats(std::string_view id);

// Canonical pair of two identities; `second` is absent when both are equal.
// Orders by `first`, then `second` (absent first), in byte order.
struct IdentityPair {
  std::string first;
  std::optional<std::string> second;
  friend bool operator==(const IdentityPair&, const IdentityPair&) = default;
  friend std::strong_ordering operator<=>(const IdentityPair&, const IdentityPair&) = default;
};

struct IdentityPairHash {
  std::size_t operator()(const IdentityPair& p) const noexcept {
    std::size_t h = std::hash<std::string_view>{}(p.first);
    std::size_t h2 = p.second ? std::hash<std::string_view>{}(*p.second) + 1 : 0;
    return h ^ (h2 + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
  }
};

IdentityPair ordered_pair(std::string_view a, std::string_view b);

// The two trimmed texts joined by one space; a blank or absent text counts
// as absent; none when both are absent.
std::optional<std::string> join_with_space(std::optional<std::string_view> a, std::optional<std::string_view> b);

}  // namespace zr::text
