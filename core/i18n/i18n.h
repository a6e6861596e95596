#pragma once
// UI strings: the catalog built from the embedded English table, and lookup
// with named "{name}" arguments and plural forms.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zr::i18n {

// Hashes any text form alike, so a lookup by view needs no copy of the key.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

using TextMap = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

// Locale code and the texts by dotted key ("event.birth").
struct StringCatalog {
  std::string locale = "en";
  TextMap texts;
};

// One named argument: `name` (without braces) fills "{name}" with `value`.
struct TranslateArg {
  std::string_view name;
  std::string_view value;
};

using TranslateArgs = std::span<const TranslateArg>;

// The text of `key`; the key itself when the catalog lacks it.
std::string translate(std::string_view key);

// The text of `key` with every "{name}" of each argument filled in, in the
// order given. Inserted values are never searched again for the same name.
std::string translate_with(std::string_view key, TranslateArgs args);
std::string translate_with(std::string_view key, std::initializer_list<TranslateArg> args);

// The text of `key` plus "_one", "_few" or "_many" chosen by n; "{n}" gets
// the count, before the caller's arguments (so a caller's "n" changes nothing).
std::string translate_count(std::string_view key, std::uint64_t n, TranslateArgs args);
std::string translate_count(std::string_view key, std::uint64_t n, std::initializer_list<TranslateArg> args = {});

// "one", "few" or "many" for a count in a locale.
std::string_view plural_form(std::string_view locale, std::uint64_t n);

// Builds a catalog from a TOML table text; an unreadable text gives a catalog
// without texts.
StringCatalog build_string_catalog(std::string_view table_text);

// A copy of the key's text, or a copy of the key.
std::string lookup_string(const StringCatalog& catalog, std::string_view key);

// Fills every "{name}" of each argument in turn.
std::string substitute_args(std::string s, TranslateArgs args);

// The process-wide catalog, built on first use from the embedded table.
struct StringCatalogSlot {
  std::shared_mutex mutex;
  std::optional<StringCatalog> catalog;
};
StringCatalogSlot& string_catalog();

}  // namespace zr::i18n
