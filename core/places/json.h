#pragma once
// Strict JSON (RFC 8259) for places.json and the downloaded map files: one
// value, white space (space, tab, line feed, carriage return) around it and
// nothing else, arrays and objects nested at most 127 levels deep. Objects
// keep their members in written order, repeated keys included, so that the
// record readers can refuse a key given twice.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace zr::places {

inline constexpr int kJsonDepthLimit = 127;

struct JsonMember;

// One parsed value. Non-negative integers are Unsigned, negative ones
// Signed; a number with a fraction or an exponent, or an integer beyond 64
// bits, is Float.
struct JsonValue {
  enum class Kind : std::uint8_t { Null, Boolean, Signed, Unsigned, Float, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::int64_t signed_number = 0;
  std::uint64_t unsigned_number = 0;
  double float_number = 0;
  std::string text;                 // String
  std::vector<JsonValue> items;     // Array
  std::vector<JsonMember> members;  // Object, in written order

  bool is_number() const { return kind == Kind::Signed || kind == Kind::Unsigned || kind == Kind::Float; }
};

struct JsonMember {
  std::string key;  // escapes decoded
  JsonValue value;
};

// The value of a whole text, or the reader's one-line message with line and
// column.
std::expected<JsonValue, std::string> parse_json(std::string_view text);

// Whether a whole text is one JSON value, checked as it streams by without
// building the value; the same rules and messages as parse_json.
std::expected<void, std::string> check_json(std::string_view text);

}  // namespace zr::places
