#include "i18n/i18n.h"

namespace zr::i18n {

StringCatalogSlot& string_catalog() {
  static StringCatalogSlot slot;
  return slot;
}

std::string lookup_string(const StringCatalog& catalog, std::string_view key) {
  auto it = catalog.texts.find(std::string(key));
  return it != catalog.texts.end() ? it->second : std::string(key);
}

StringCatalog build_string_catalog(std::string_view) { return {}; }

std::string translate(std::string_view key) { return std::string(key); }

std::string substitute_args(std::string s, TranslateArgs) { return s; }

std::string translate_with(std::string_view key, TranslateArgs args) {
  return substitute_args(translate(key), args);
}

std::string translate_with(std::string_view key, std::initializer_list<TranslateArg> args) {
  return translate_with(key, TranslateArgs(args.begin(), args.size()));
}

std::string_view plural_form(std::string_view, std::uint64_t n) { return n == 1 ? "one" : "many"; }

std::string translate_count(std::string_view key, std::uint64_t n, TranslateArgs args) {
  return translate_with(std::string(key) + "_" + std::string(plural_form("en", n)), args);
}

std::string translate_count(std::string_view key, std::uint64_t n,
                            std::initializer_list<TranslateArg> args) {
  return translate_count(key, n, TranslateArgs(args.begin(), args.size()));
}

}  // namespace zr::i18n
