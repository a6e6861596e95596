// Vault ids and names made from a lone vault folder.
#include <algorithm>
#include <vector>

#include "config/alnum_table.h"
#include "config/config.h"
#include "text/text.h"
#include "text/utf8.h"

namespace zr::config {
namespace {

bool is_alphanumeric(char32_t c) {
  // ASCII is tested directly. Other code points use a binary search over kAlnumRanges, which has
  // to be sorted by `first` and free of overlaps: upper_bound finds the first range starting after
  // c, and only the range before it can hold c.
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  const detail::CodeRange* end = detail::kAlnumRanges + detail::kAlnumRangeCount;
  const detail::CodeRange* it = std::upper_bound(detail::kAlnumRanges, end, c,
                                                 [](char32_t v, const detail::CodeRange& r) { return v < r.first; });
  // A code point below the start of the first range leaves `it` at the beginning, which gives
  // false.
  return it != detail::kAlnumRanges && c <= (it - 1)->last;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

// A letter followed by a colon, as in "C:" or "d:\x".
bool is_drive(std::string_view s) {
  return s.size() >= 2 && s[1] == ':' && ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z'));
}

// Length of the Windows prefix: "\\?\..." verbatim forms, "\\.\device",
// "\\server\share" and "C:".
std::size_t prefix_length(std::string_view path, bool& verbatim) {
  verbatim = false;
  auto component_end = [&](std::size_t from, bool any_separator) {
    std::size_t k = from;
    while (k < path.size() && !(any_separator ? is_separator(path[k]) : path[k] == '\\')) ++k;
    return k;
  };
  // Verbatim forms split components only on backslashes. Index 8 is just past "\\?\UNC\", so the
  // prefix spans the server and the share. "\\?\C:" gives 6.
  if (path.starts_with("\\\\?\\")) {
    verbatim = true;
    std::string_view rest = path.substr(4);
    if (rest.starts_with("UNC\\")) {
      std::size_t server = component_end(8, false);
      return server < path.size() ? component_end(server + 1, false) : server;
    }
    if (is_drive(rest)) return 6;
    return component_end(4, false);
  }
  // A device path keeps a single component as its prefix, and a plain UNC path keeps both server
  // and share.
  if (path.starts_with("\\\\.\\")) return component_end(4, true);
  if (path.starts_with("\\\\")) {
    std::size_t server = component_end(2, true);
    return server < path.size() ? component_end(server + 1, true) : server;
  }
  if (is_drive(path)) return 2;
  return 0;
}

}  // namespace

std::optional<std::string> last_path_name(std::string_view path) {
  bool verbatim = false;
  // After the prefix, the rest is split on separators (only the backslash for verbatim paths), and
  // empty and "." components are dropped. For example, "C:\a\b\" gives "b". "C:\", a bare
  // "\\server\share", or a final ".." give none.
  std::string_view rest = path.substr(prefix_length(path, verbatim));
  std::vector<std::string_view> names;
  std::size_t start = 0;
  for (std::size_t k = 0; k <= rest.size(); ++k) {
    bool at_end = k == rest.size();
    if (!at_end && !(verbatim ? rest[k] == '\\' : is_separator(rest[k]))) continue;
    std::string_view name = rest.substr(start, k - start);
    if (!name.empty() && name != ".") names.push_back(name);
    start = k + 1;
  }
  if (names.empty() || names.back() == "..") return std::nullopt;
  return std::string(names.back());
}

// Each alphanumeric code point adds its lower-case key. A run of other characters, including
// undecodable bytes, collapses into one '-'.
std::string slugify_vault_name(std::string_view name) {
  std::string slug;
  for (std::size_t i = 0; i < name.size();) {
    std::size_t len = 0;
    char32_t c = text::utf8::decode(name, i, len);
    if (c != text::utf8::kInvalid && is_alphanumeric(c)) {
      // Alphanumerics are never white space or commas, so the name key of one
      // is its full lower-case mapping.
      slug += text::name_key(name.substr(i, len));
    } else if (!slug.ends_with('-')) {
      slug += '-';
    }
    i += len;
    // The loop stops once the slug passes 47 bytes. Because the last step appends a whole mapping,
    // the result can be a little longer than that.
    if (slug.size() > 47) break;
  }
  std::size_t first = slug.find_first_not_of('-');
  // With no alphanumerics the slug is only dashes or empty, which gives "archive". Otherwise the
  // leading and trailing dashes are trimmed, so " Smith & Jones! " gives "smith-jones".
  if (first == std::string::npos) return "archive";
  return slug.substr(first, slug.find_last_not_of('-') - first + 1);
}

}  // namespace zr::config
