/*
 * Turns the text of YAML scalar nodes into typed values under the YAML 1.2 core forms, and builds
 * the words that messages use for found values. resolve_scalar is the entry point. A core tag
 * demands one kind and yields an error when the text does not fit it. An untagged or "!"-tagged
 * plain scalar goes through resolve_untagged, which tries null, boolean, integer and float in that
 * order and otherwise keeps a string. found_words, quoted_words and float_words render resolved
 * values for invalid_type, and is_string_key tries a text-only shortcut before resolving fully.
 */
#include "yaml/resolve.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "text/utf8.h"

namespace zr::yaml {

namespace {

constexpr std::string_view kTagNull = "tag:yaml.org,2002:null";
constexpr std::string_view kTagBool = "tag:yaml.org,2002:bool";
constexpr std::string_view kTagInt = "tag:yaml.org,2002:int";
constexpr std::string_view kTagFloat = "tag:yaml.org,2002:float";

bool starts_with_sign(std::string_view s) { return !s.empty() && (s[0] == '+' || s[0] == '-'); }

// Letters map to 10..35, so "f" gives 15 in radix 16. Any other character gives 99, which fails
// the check against every radix used here.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// Digits of `radix` only, at least one; the magnitude must fit 64 bits.
std::optional<std::uint64_t> magnitude(std::string_view s, int radix) {
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    const int d = digit_value(c);
    if (d >= radix) return std::nullopt;
    // This tests v * radix + d > max without computing it. In radix 10 with v =
    // 1844674407370955161 and d = 6, the bound is (max - 6) / 10 = 1844674407370955160, so the
    // digit is refused. With d = 5 the result is exactly max and is accepted.
    if (v > (std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(d)) /
                static_cast<std::uint64_t>(radix)) {
      return std::nullopt;  // overflow
    }
    v = v * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
  }
  return v;
}

// An unsigned integer as a radix parser reads it: one optional "+", digits.
std::optional<std::uint64_t> unsigned_radix(std::string_view s, int radix) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  return magnitude(s, radix);
}

// A signed 64-bit integer as a radix parser reads it: one optional sign, digits.
std::optional<std::int64_t> signed_radix(std::string_view s, int radix) {
  bool neg = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  auto m = magnitude(s, radix);
  if (!m) return std::nullopt;
  // A negative magnitude may reach 2^63, one more than the largest positive value.
  if (neg) {
    if (*m > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) return std::nullopt;
    // The subtraction wraps in unsigned arithmetic, so a magnitude of 2^63 becomes the int64
    // minimum, and "-9223372036854775808" parses.
    return static_cast<std::int64_t>(0 - *m);
  }
  if (*m > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
  return static_cast<std::int64_t>(*m);
}

struct Prefix {
  std::string_view text;
  int radix;
};
// Every prefix is two characters long, which is why callers skip 2 characters, or 3 after a "-".
constexpr Prefix kPrefixes[] = {{"0x", 16}, {"0o", 8}, {"0b", 2}};

// Reads zero or positive integers only, so parse_integer can put the full unsigned range into
// pos_int. For example, "+0x1F" gives 31, and "0xFFFFFFFFFFFFFFFF" still fits.
std::optional<std::uint64_t> parse_unsigned(std::string_view s) {
  std::string_view unpositive = s;
  if (!unpositive.empty() && unpositive[0] == '+') unpositive.remove_prefix(1);
  for (const auto& p : kPrefixes) {
    if (unpositive.starts_with(p.text)) {
      std::string_view rest = unpositive.substr(2);
      if (starts_with_sign(rest)) return std::nullopt;
      // If the prefixed digits fail (for example "0xZZ" or a bare "0x"), the loop continues and
      // the text then fails the decimal reading.
      if (auto v = unsigned_radix(rest, p.radix)) return v;
    }
  }
  if (starts_with_sign(unpositive)) return std::nullopt;
  // This refuses leading-zero decimals such as "007", while "0" alone passes.
  if (digits_but_not_number(s)) return std::nullopt;
  return unsigned_radix(unpositive, 10);
}

// "-0x10" is rebuilt as "-10" and read in radix 16, giving -16. A plain "-5" reaches the decimal
// reading.
std::optional<std::int64_t> parse_negative(std::string_view s) {
  for (const auto& p : kPrefixes) {
    std::string prefix = "-";
    prefix += p.text;
    if (s.starts_with(prefix)) {
      std::string negative = "-";
      negative += s.substr(3);
      if (auto v = signed_radix(negative, p.radix)) return v;
    }
  }
  if (digits_but_not_number(s)) return std::nullopt;
  return signed_radix(s, 10);
}

// The decimal float grammar: sign? (digits ('.' digits?)? | '.' digits) (e sign? digits)?
bool decimal_float_grammar(std::string_view s) {
  // The grammar also accepts plain integers such as "12", as well as ".5" and "5.". It rejects
  // ".", "e5" and "1e".
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t int_digits = 0, frac_digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++int_digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++frac_digits;
  }
  // At least one digit is required on either side of the point.
  if (int_digits + frac_digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == s.size();
}

// The value of a text that has the decimal grammar; infinite on overflow.
double decimal_value(std::string_view s) {
  bool neg = false;
  // The caller passes only text that passed decimal_float_grammar, so s is never empty. The sign
  // is taken off because from_chars does not accept a leading "+".
  if (s[0] == '+' || s[0] == '-') {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // When the value is out of range, the result is set by hand. Past 10^308 it becomes infinity,
  // which parse_float then refuses; below the smallest double it becomes zero.
  if (r.ec == std::errc::result_out_of_range) {
    // Tell overflow from underflow by the decimal exponent of the first
    // significant digit.
    long long point = 0, first_sig = -1, idx = 0, exp = 0;
    std::size_t i = 0;
    bool seen_point = false;
    for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
      if (s[i] == '.') {
        seen_point = true;
        continue;
      }
      if (!seen_point) ++point;
      if (s[i] != '0' && first_sig < 0) first_sig = idx;
      ++idx;
    }
    if (i < s.size()) {
      std::string_view es = s.substr(i + 1);
      bool eneg = false;
      if (!es.empty() && (es[0] == '+' || es[0] == '-')) {
        eneg = es[0] == '-';
        es.remove_prefix(1);
      }
      for (char c : es) {
        exp = exp * 10 + (c - '0');
        // This caps the exponent so that a very long exponent cannot overflow long long. The cap
        // is far past any double's range.
        if (exp > 100000000) break;
      }
      if (eneg) exp = -exp;
    }
    // For "12e400": point is 2, first_sig is 0 and exp is 400, giving 402, so the result is
    // infinity. For "0.001e-400": point is 1, first_sig is 3 and exp is -400, giving -402, so the
    // result is zero.
    const long long magnitude10 = point - first_sig + exp;  // value is about 10^(magnitude10 - 1)
    v = magnitude10 > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return neg ? -v : v;
}

// The text of a float as the found value of a message shows it: every
// digit written out, ".0" added when there is no point.
std::string float_words(double v) {
  // The shortest scientific form is spread into positional notation. For 1500: "1.5e+03" gives
  // digits "15" and e = 3, so the output is "15" + "00" + ".0".
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  std::string out;
  if (std::signbit(v)) out.push_back('-');
  v = std::fabs(v);
  // Negative zero keeps its sign and shows as "-0.0".
  if (v == 0) return out + "0.0";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  const std::size_t e_pos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_pos)) {
    if (c != '.') digits.push_back(c);
  }
  int e = 0;
  std::string_view ev = sci.substr(e_pos + 1);
  if (!ev.empty() && ev.front() == '+') ev.remove_prefix(1);
  std::from_chars(ev.data(), ev.data() + ev.size(), e);
  const int n = static_cast<int>(digits.size());
  if (e >= n - 1) {
    out += digits;
    out.append(static_cast<std::size_t>(e - (n - 1)), '0');
    out += ".0";
  } else if (e >= 0) {
    out += digits.substr(0, static_cast<std::size_t>(e + 1));
    out.push_back('.');
    out += digits.substr(static_cast<std::size_t>(e + 1));
  } else {
    // For 0.00125, e = -3 gives "0." followed by two zeros and then "125".
    out += "0.";
    out.append(static_cast<std::size_t>(-e - 1), '0');
    out += digits;
  }
  return out;
}

bool printable(char32_t c) {
  // Control characters, invisible format and bidi characters, the byte order mark, surrogates and
  // private-use code points are written as escapes rather than as themselves.
  if (c < 0x20 || c == 0x7F) return false;
  if (c >= 0x80 && c < 0xA0) return false;
  if (c == 0xAD) return false;
  if ((c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F)) return false;
  if (c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFB)) return false;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  if (c >= 0xE000 && c <= 0xF8FF) return false;
  if (c >= 0xF0000) return false;
  return true;
}

}  // namespace

// A text between double quotes, escaped, as the found value of a
// message shows a string.
std::string quoted_words(std::string_view s) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t len = 0;
    // len receives the byte length of the decoded character, which is used to advance past it.
    const char32_t c = text::utf8::decode_lossy(s, i, len);
    switch (c) {
      case 0: out += "\\0"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      default:
        if (printable(c)) {
          text::utf8::append(out, c);
        } else {
          char buf[16];
          auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint32_t>(c), 16);
          out += "\\u{";
          out.append(buf, r.ptr);
          out += "}";
        }
    }
    i += len;
  }
  out.push_back('"');
  return out;
}

bool is_null_word(std::string_view s) { return s == "~" || s == "null" || s == "Null" || s == "NULL"; }

std::optional<bool> parse_bool(std::string_view s) {
  if (s == "true" || s == "True" || s == "TRUE") return true;
  if (s == "false" || s == "False" || s == "FALSE") return false;
  return std::nullopt;
}

bool digits_but_not_number(std::string_view s) {
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  // A lone "0" is a number, while "007" and "-01" count as not numbers. "0.5" fails the digit loop
  // that follows.
  if (s.size() <= 1 || s[0] != '0') return false;
  for (char c : s.substr(1)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<Number> parse_integer(std::string_view s) {
  // The unsigned reading is tried first, so only texts that start with "-" reach neg_int.
  if (auto u = parse_unsigned(s)) return Number::pos_int(*u);
  if (auto i = parse_negative(s)) return Number::neg_int(*i);
  return std::nullopt;
}

std::optional<std::int64_t> parse_signed_integer(std::string_view s) {
  std::string_view unpositive = s;
  // This refuses a doubled sign such as "+-5".
  if (!s.empty() && s[0] == '+') {
    unpositive = s.substr(1);
    if (starts_with_sign(unpositive)) return std::nullopt;
  }
  for (const auto& p : kPrefixes) {
    if (unpositive.starts_with(p.text)) {
      std::string_view rest = unpositive.substr(2);
      if (starts_with_sign(rest)) return std::nullopt;
      // Positive prefixed values go through signed_radix, so "0x8000000000000000" does not fit and
      // is refused.
      if (auto v = signed_radix(rest, p.radix)) return v;
    }
    // A negative prefixed form such as "-0o17" is rebuilt as "-17" and read in radix 8, giving
    // -15.
    if (s.size() >= 3 && s[0] == '-' && s.substr(1, 2) == p.text) {
      std::string negative = "-";
      negative += s.substr(3);
      if (auto v = signed_radix(negative, p.radix)) return v;
    }
  }
  if (digits_but_not_number(s)) return std::nullopt;
  return signed_radix(unpositive, 10);
}

std::optional<double> parse_float(std::string_view s) {
  std::string_view unpositive = s;
  if (!s.empty() && s[0] == '+') {
    unpositive = s.substr(1);
    if (starts_with_sign(unpositive)) return std::nullopt;
  }
  // Infinity forms are checked before the grammar, which would refuse them. Only the positive
  // infinity forms accept a leading "+".
  if (unpositive == ".inf" || unpositive == ".Inf" || unpositive == ".INF") {
    return std::numeric_limits<double>::infinity();
  }
  if (s == "-.inf" || s == "-.Inf" || s == "-.INF") return -std::numeric_limits<double>::infinity();
  if (s == ".nan" || s == ".NaN" || s == ".NAN") return std::numeric_limits<double>::quiet_NaN();
  if (!decimal_float_grammar(unpositive)) return std::nullopt;
  const double v = decimal_value(unpositive);
  // An overflowing decimal comes back as infinity from decimal_value and is refused here, so only
  // the spelled-out ".inf" forms give infinity.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

namespace {

// An empty plain scalar resolves to null.
YamlValue resolve_untagged(std::string_view v) {
  if (v.empty() || is_null_word(v)) return YamlValue::null();
  if (auto b = parse_bool(v)) return YamlValue::boolean(*b);
  if (auto n = parse_integer(v)) return YamlValue::number(*n);
  // Without this check, "012" would pass the float grammar and become 12.0. With it, "012" stays
  // the string "012".
  if (!digits_but_not_number(v)) {
    if (auto f = parse_float(v)) return YamlValue::number(Number::floating(*f));
  }
  return YamlValue::string(std::string(v));
}

}  // namespace

Result<YamlValue> resolve_scalar(const Node& n, bool ignore_tag) {
  const std::string_view v = n.text;
  // The tag is known to be non-empty in this branch, so reading n.tag[0] further down is in
  // bounds.
  if (!n.tag.empty() && !ignore_tag) {
    if (n.tag == kTagBool) {
      if (auto b = parse_bool(v)) return YamlValue::boolean(*b);
      return std::unexpected(Error::message(invalid_value_message("string " + quoted_words(v), "a boolean")));
    }
    if (n.tag == kTagInt) {
      if (auto i = parse_integer(v)) return YamlValue::number(*i);
      return std::unexpected(Error::message(invalid_value_message("string " + quoted_words(v), "an integer")));
    }
    if (n.tag == kTagFloat) {
      if (auto f = parse_float(v)) return YamlValue::number(Number::floating(*f));
      return std::unexpected(Error::message(invalid_value_message("string " + quoted_words(v), "a float")));
    }
    if (n.tag == kTagNull) {
      if (is_null_word(v)) return YamlValue::null();
      return std::unexpected(Error::message(invalid_value_message("string " + quoted_words(v), "null")));
    }
    // A local "!" tag on a plain scalar resolves as if untagged. Any other tag, and any quoted or
    // block style, leaves the text a string.
    if (n.tag[0] == '!' && n.style == ScalarStyle::Plain) return resolve_untagged(v);
  } else if (n.style == ScalarStyle::Plain) {
    return resolve_untagged(v);
  }
  return YamlValue::string(std::string(v));
}

std::optional<bool> plain_key_is_string(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const char c = text[0];
  // Every number form begins with a digit, a sign or a dot; the null words
  // (but "~") begin with n or N, the booleans with t, T, f or F.
  switch (c) {
    case 'n':
    case 'N': return !is_null_word(text);
    case 't':
    case 'T':
    case 'f':
    case 'F': return !parse_bool(text);
    default: break;
  }
  // A key starting with any other letter, such as "name", cannot be null, a boolean or a number.
  // Digits, signs, dots, "~" and punctuation need full resolution.
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  return std::nullopt;
}

bool is_string_key(const Node& key) {
  // A tagged key counts as not surely a string, whatever its tag.
  if (key.kind != NodeKind::Scalar || !key.tag.empty()) return false;
  if (key.style != ScalarStyle::Plain) return true;
  // The fast check avoids the integer and float parsers for most keys, for example answering
  // "true" → false and "title" → true.
  if (auto fast = plain_key_is_string(key.text)) return *fast;
  auto v = resolve_scalar(key);
  return v && v->is_string();
}

std::string found_words(const YamlValue& v) {
  switch (v.kind()) {
    case YamlValue::Kind::Null: return "unit value";
    case YamlValue::Kind::Bool: return v.as_bool() ? "boolean `true`" : "boolean `false`";
    case YamlValue::Kind::Number: {
      const Number& n = v.as_number();
      if (n.is_integer()) return "integer `" + yaml_number_text(n) + "`";
      return "floating point `" + float_words(n.as_f64()) + "`";
    }
    case YamlValue::Kind::String: return "string " + quoted_words(v.as_string());
    case YamlValue::Kind::Sequence: return "sequence";
    case YamlValue::Kind::Mapping: return "map";
    // Tagged values are named "enum" in messages.
    case YamlValue::Kind::Tagged: return "enum";
  }
  return "value";
}

Error invalid_type(const Node& n, std::string_view expected) {
  switch (n.kind) {
    case NodeKind::Sequence: return Error::message(invalid_type_message("sequence", expected));
    case NodeKind::Mapping: return Error::message(invalid_type_message("map", expected));
    case NodeKind::Alias: return Error::message(invalid_type_message("alias", expected));
    case NodeKind::Scalar: break;
  }
  // A scalar that breaks its core tag returns that "invalid value" error in place of the type
  // message.
  auto v = resolve_scalar(n);
  if (!v) return std::move(v).error();
  return Error::message(invalid_type_message(found_words(*v), expected));
}

}  // namespace zr::yaml
