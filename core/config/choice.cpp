// Choice words (theme, tree marker, name display, presence mode) and the
// lenient presence record.
#include <array>
#include <limits>
#include <optional>
#include <span>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "config/settings_fields.h"

namespace zr::config {
namespace {

// The words of each choice in the order of its enumeration.
constexpr auto kThemeWords = std::to_array<std::string_view>({"light", "dark", "system"});
constexpr auto kTreeMarkerWords = std::to_array<std::string_view>({"none", "sources", "brick_wall", "descendants"});
constexpr auto kNameDisplayWords = std::to_array<std::string_view>({"surname", "maiden"});
constexpr auto kPresenceModeWords =
    std::to_array<std::string_view>({"All", "BirthRequired", "DeathRequired", "BothRequired"});
// Tying each word array's length to its enumeration's count makes adding an enumerator without a
// word, or a word without an enumerator, fail to compile.
static_assert(kThemeWords.size() == kThemeCount, "one word per Theme");
static_assert(kTreeMarkerWords.size() == kTreeMarkerCount, "one word per TreeMarker");
static_assert(kNameDisplayWords.size() == kNameDisplayCount, "one word per NameDisplay");
static_assert(kPresenceModeWords.size() == kPresenceModeCount, "one word per PresenceMode");

// The words are joined with "`, `" inside an outer pair of backticks. For example, "dusk" against
// the theme words gives "unknown variant `dusk`, expected one of `light`, `dark`, `system`".
ConfigError unknown_word(std::string_view word, std::span<const std::string_view> words) {
  return detail::fail(fmt::format("unknown variant `{}`, expected one of `{}`", word, fmt::join(words, "`, `")));
}

// Only a table or array with no entries counts as empty; an empty string, 0 or false does not.
bool is_empty_value(const toml::node& value) {
  if (const auto* table = value.as_table()) return table->empty();
  if (const auto* array = value.as_array()) return array->empty();
  return false;
}

// The position of the word in `words`: a string equal to a word, or a table
// of one key equal to a word whose value is empty. Exact bytes, case
// included.
ConfigResult<std::size_t> read_choice(const toml::node& value, std::span<const std::string_view> words) {
  // Linear search over the word list; the index found is the enumerator's value, because each list
  // is in enumeration order.
  auto position = [&](std::string_view word) -> ConfigResult<std::size_t> {
    for (std::size_t k = 0; k < words.size(); ++k) {
      if (words[k] == word) return k;
    }
    return std::unexpected(unknown_word(word, words));
  };
  if (const auto* text = value.as_string()) return position(text->get());
  if (const auto* table = value.as_table()) {
    // Zero keys or two and more keys are rejected before any word is looked at.
    if (table->size() != 1) return std::unexpected(detail::fail("expected a table of exactly one key"));
    auto only = table->begin();  // its pair lives inside the iterator
    const auto& [key, inner] = *only;
    auto found = position(key.str());
    // The inner value is checked only once the key matched, so an unknown key reports the unknown
    // word even when its value is also wrong. For example, `{dark = {}}` gives 1, but `{dark = 1}`
    // fails.
    if (found && !is_empty_value(inner)) {
      return std::unexpected(detail::wrong_kind(inner, "an empty table or array"));
    }
    return found;
  }
  // A date-time is reported as an unknown word named by kDatetimeKey, in line with the rule that a
  // date-time reads as a one-key table.
  if (detail::is_datetime(value)) return std::unexpected(unknown_word(detail::kDatetimeKey, words));
  return std::unexpected(detail::wrong_kind(value, "a string or a table of one key"));
}

// The index found is below N, and the static_asserts make N the enumeration's count, so the cast
// lands on a declared enumerator.
template <class Choice, std::size_t N>
ConfigResult<Choice> read_choice_as(const toml::node& value, const std::array<std::string_view, N>& words) {
  auto k = read_choice(value, words);
  if (!k) return std::unexpected(std::move(k.error()));
  return static_cast<Choice>(*k);
}

// Only an integer within int32 range is taken; 3000000000, a float or a string gives none.
std::optional<std::int32_t> read_span(const toml::node& value) {
  const auto* integer = value.as_integer();
  if (integer == nullptr) return std::nullopt;
  std::int64_t v = integer->get();
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

// Presence, or none on any fault.
std::optional<Presence> try_read_presence(const toml::node& value) {
  // The record starts at its defaults (span 60, mode All), and each lambda writes a field only
  // when that value reads.
  Presence presence;
  auto take_span = [&](const toml::node& v) {
    auto span = read_span(v);
    if (span) presence.span = *span;
    return span.has_value();
  };
  auto take_mode = [&](const toml::node& v) {
    auto mode = read_presence_mode(v);
    if (mode) presence.mode = *mode;
    return mode.has_value();
  };
  // Keys other than `span` and `mode` are skipped. A bad span or mode drops the whole record,
  // including a field already taken.
  if (const auto* table = value.as_table()) {
    for (const auto& [key, v] : *table) {
      if (key.str() == "span" && !take_span(v)) return std::nullopt;
      if (key.str() == "mode" && !take_mode(v)) return std::nullopt;
    }
    return presence;
  }
  // The array form is [span, mode]. [] keeps both defaults, [80] sets only the span, and three or
  // more elements give none.
  if (const auto* array = value.as_array()) {
    if (array->size() > 2) return std::nullopt;
    if (array->size() >= 1 && !take_span((*array)[0])) return std::nullopt;
    if (array->size() == 2 && !take_mode((*array)[1])) return std::nullopt;
    return presence;
  }
  return std::nullopt;
}

}  // namespace

ConfigResult<Theme> read_theme(const toml::node& value) { return read_choice_as<Theme>(value, kThemeWords); }

ConfigResult<TreeMarker> read_tree_marker(const toml::node& value) {
  return read_choice_as<TreeMarker>(value, kTreeMarkerWords);
}

ConfigResult<NameDisplay> read_name_display(const toml::node& value) {
  return read_choice_as<NameDisplay>(value, kNameDisplayWords);
}

ConfigResult<PresenceMode> read_presence_mode(const toml::node& value) {
  return read_choice_as<PresenceMode>(value, kPresenceModeWords);
}

// Any failure becomes Presence{}, span 60 and mode All, rather than an error, so this setting
// cannot reject the document.
Presence read_presence(const toml::node& value) { return try_read_presence(value).value_or(Presence{}); }

}  // namespace zr::config
