#pragma once
// The scalar rules (the YAML 1.2 core forms): what a scalar's text resolves
// to, and the words that show a found value in "invalid type" messages.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "yaml/error.h"
#include "yaml/node.h"
#include "yaml/value.h"

namespace zr::yaml {

bool is_null_word(std::string_view s);               // "~", "null", "Null", "NULL"
std::optional<bool> parse_bool(std::string_view s);  // true/True/TRUE, false/False/FALSE only
// Integers: decimal (one optional sign), 0x/0o/0b (sign allowed before the
// prefix, none after); a decimal of two digits or more with a leading zero is
// no integer; a value beyond 64 bits is no integer (overflow detected).
std::optional<Number> parse_integer(std::string_view s);
// Floats: decimal with optional sign, point and exponent; .inf/.Inf/.INF,
// -.inf..., .nan/.NaN/.NAN; finite at 64-bit precision otherwise; locale-independent.
std::optional<double> parse_float(std::string_view s);
// Digits only (after one optional sign), two or more, with a leading zero.
bool digits_but_not_number(std::string_view s);
// A signed 64-bit integer in the same notations (the integer kinds of typed
// fields); none when it is no integer or does not fit.
std::optional<std::int64_t> parse_signed_integer(std::string_view s);

// The resolved form of a scalar node: null, boolean, number or string; a core
// tag forces or checks the kind (a scalar that does not fit its core tag is
// an error, "invalid value: ..., expected an integer/a float/a boolean/null").
// `ignore_tag`: the node's own tag was already taken (tagged values).
Result<YamlValue> resolve_scalar(const Node& n, bool ignore_tag = false);

// The found value of an "invalid type" message, in the YAML reader's words:
// "sequence", "map", "unit value", "string \"..\"", "integer `..`",
// "floating point `..`", "boolean `..`".
// For a scalar that does not fit its core tag this is that error instead.
Error invalid_type(const Node& n, std::string_view expected);
// The words for a resolved value ("unit value", "integer `7`", ...).
std::string found_words(const YamlValue& v);
// A text between double quotes with escapes, as messages show strings; a
// broken UTF-8 sequence (none in a parsed text) shows as U+FFFD.
std::string quoted_words(std::string_view s);

// Whether a plain scalar key resolves to a string, told from its text
// without resolving it; none when only resolving can tell.
std::optional<bool> plain_key_is_string(std::string_view text);
// Whether a key node surely resolves to a string: an untagged scalar, quoted,
// or plain with a text that resolves to a string.
bool is_string_key(const Node& key);

}  // namespace zr::yaml
