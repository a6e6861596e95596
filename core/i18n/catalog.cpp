/*
 * Builds the UI string catalog from the embedded English TOML table on first use and answers
 * lookups from it, falling back to the key itself. Nested tables become dotted keys: a table
 * "event" holding birth = "Born" stores "event.birth". Readers share the slot's lock and only the
 * first build takes it exclusively. translate_count adds a plural suffix chosen by the catalog's
 * locale, puts the count first as "{n}", and hands everything to translate_with and
 * substitute_args.
 */
#include "i18n/i18n.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <toml++/toml.h>

#include "resources/embedded.h"
#include "tomlfile/parse.h"

namespace zr::i18n {
namespace {

// Stores every text under its dotted path; other values (and whatever they
// hold) leave nothing behind.
void flatten_string_table(const std::string& prefix, const toml::node& value, TextMap& texts) {
  if (const auto* text = value.as_string()) {
    texts.insert_or_assign(prefix, text->get());
    return;
  }
  const auto* table = value.as_table();
  if (table == nullptr) return;
  std::vector<std::pair<std::string_view, const toml::node*>> entries;
  entries.reserve(table->size());
  for (const auto& [name, child] : *table) entries.emplace_back(name.str(), &child);
  // Sorting by name fixes the visiting order; where two entries flatten to the same dotted path,
  // insert_or_assign keeps the one visited last.
  std::ranges::sort(entries, {}, &std::pair<std::string_view, const toml::node*>::first);
  for (const auto& [name, child] : entries) {
    // The root is called with an empty prefix, so its own names stand without a leading dot.
    std::string key = prefix.empty() ? std::string(name) : prefix + "." + std::string(name);
    flatten_string_table(key, *child, texts);
  }
}

}  // namespace

StringCatalogSlot& string_catalog() {
  static StringCatalogSlot slot;
  return slot;
}

StringCatalog build_string_catalog(std::string_view table_text) {
  StringCatalog catalog;
  // An unreadable table leaves the catalog empty: every text is its key.
  if (auto root = tomlfile::parse(table_text)) flatten_string_table({}, *root, catalog.texts);
  return catalog;
}

std::string lookup_string(const StringCatalog& catalog, std::string_view key) {
  auto it = catalog.texts.find(key);
  return it != catalog.texts.end() ? it->second : std::string(key);
}

std::string translate(std::string_view key) {
  auto& slot = string_catalog();
  {
    std::shared_lock read(slot.mutex);
    // Once the catalog exists, every call ends here under the shared lock only.
    if (slot.catalog) return lookup_string(*slot.catalog, key);
  }
  {
    // Built once: a thread that comes second finds it made.
    std::unique_lock write(slot.mutex);
    // Re-checked under the exclusive lock, since another thread may have built it between the two
    // locks.
    if (!slot.catalog) slot.catalog = build_string_catalog(resources::ui_strings_en());
  }
  std::shared_lock read(slot.mutex);
  return slot.catalog ? lookup_string(*slot.catalog, key) : std::string(key);
}

std::string substitute_args(std::string s, TranslateArgs args) {
  std::string pattern;
  std::string out;
  for (const auto& arg : args) {
    pattern.assign("{").append(arg.name).append("}");
    std::size_t hit = s.find(pattern);
    if (hit == std::string::npos) continue;
    // One left-to-right pass over the text as it stood before this argument:
    // the inserted value is copied, never searched again.
    out.clear();
    std::size_t from = 0;
    // The search resumes in `s` after each hit, never in `out`: "{a}-{a}" with a = "x{a}" gives
    // "x{a}-x{a}".
    while (hit != std::string::npos) {
      out.append(s, from, hit - from).append(arg.value);
      from = hit + pattern.size();
      hit = s.find(pattern, from);
    }
    out.append(s, from, std::string::npos);
    // Later arguments search this result, so they do see values inserted by earlier ones.
    s.swap(out);
  }
  return s;
}

std::string translate_with(std::string_view key, TranslateArgs args) { return substitute_args(translate(key), args); }

std::string translate_with(std::string_view key, std::initializer_list<TranslateArg> args) {
  return translate_with(key, TranslateArgs(args.begin(), args.size()));
}

std::string_view plural_form(std::string_view locale, std::uint64_t n) {
  if (n == 1) return "one";
  if (locale == "pl") {
    const std::uint64_t last = n % 10;
    const std::uint64_t last_two = n % 100;
    // In "pl", 2, 3, 4, 22 and 104 give "few"; 12, 13, 14, 21, 112 and 0 give "many".
    if (last >= 2 && last <= 4 && (last_two < 12 || last_two > 14)) return "few";
  }
  return "many";
}

std::string translate_count(std::string_view key, std::uint64_t n, TranslateArgs args) {
  std::string locale = "en";
  {
    auto& slot = string_catalog();
    std::shared_lock read(slot.mutex);
    // Until the catalog is first built, the default "en" picks the plural form.
    if (slot.catalog) locale = slot.catalog->locale;
  }
  std::string full_key(key);
  full_key.append("_").append(plural_form(locale, n));
  const std::string count = std::to_string(n);
  std::vector<TranslateArg> all;
  all.reserve(args.size() + 1);
  // "n" is filled first, so a caller's own "n" finds no "{n}" left.
  all.push_back({"n", count});
  all.insert(all.end(), args.begin(), args.end());
  return translate_with(full_key, all);
}

std::string translate_count(std::string_view key, std::uint64_t n, std::initializer_list<TranslateArg> args) {
  return translate_count(key, n, TranslateArgs(args.begin(), args.size()));
}

}  // namespace zr::i18n
