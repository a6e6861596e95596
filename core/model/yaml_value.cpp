/*
 * Implements the YAML value model. Numbers are a tagged union of unsigned, signed and double.
 * Mappings are ordered entry vectors with linear lookup. Values own their mapping and tagged inner
 * value through unique pointers, so copying them has to be deep. Number text starts from the
 * shortest round-trip scientific digits and is then laid out either positionally or with an
 * exponent. The same accessors also turn a value into a list of trimmed strings and render a value
 * tree as flow-style debug text, recursing through nested values.
 */
#include "model/yaml_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "text/text.h"

namespace zr {

// ---------------------------------------------------------------------------
// YamlNumber

YamlNumber YamlNumber::pos_int(std::uint64_t v) {
  YamlNumber n;
  n.kind_ = Kind::PosInt;
  n.u_ = v;
  return n;
}

YamlNumber YamlNumber::neg_int(std::int64_t v) {
  // Folding non-negative values into PosInt gives each integer one representation, so neg_int(5)
  // equals pos_int(5) under operator==, which compares kind first.
  if (v >= 0) return pos_int(static_cast<std::uint64_t>(v));
  YamlNumber n;
  n.kind_ = Kind::NegInt;
  n.i_ = v;
  return n;
}

YamlNumber YamlNumber::floating(double v) {
  YamlNumber n;
  n.kind_ = Kind::Float;
  n.f_ = v;
  return n;
}

double YamlNumber::as_f64() const {
  switch (kind_) {
    case Kind::PosInt: return static_cast<double>(u_);
    case Kind::NegInt: return static_cast<double>(i_);
    case Kind::Float: return f_;
  }
  return 0;
}

bool operator==(const YamlNumber& a, const YamlNumber& b) {
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case YamlNumber::Kind::PosInt: return a.u_ == b.u_;
    case YamlNumber::Kind::NegInt: return a.i_ == b.i_;
    case YamlNumber::Kind::Float:
      // Any NaN equals any other regardless of payload; 0.0 and -0.0 fall through to ==, which
      // treats them as equal.
      if (std::isnan(a.f_) && std::isnan(b.f_)) return true;
      return a.f_ == b.f_;
  }
  return false;
}

std::string yaml_number_text(const YamlNumber& n) {
  // 64 bytes holds any uint64 or int64 in decimal and any shortest scientific double.
  char buf[64];
  switch (n.kind()) {
    case YamlNumber::Kind::PosInt: {
      auto r = std::to_chars(buf, buf + sizeof buf, n.as_u64());
      return std::string(buf, r.ptr);
    }
    case YamlNumber::Kind::NegInt: {
      auto r = std::to_chars(buf, buf + sizeof buf, n.as_i64());
      return std::string(buf, r.ptr);
    }
    case YamlNumber::Kind::Float: break;
  }
  const double v = n.as_f64();
  if (std::isnan(v)) return ".nan";
  if (std::isinf(v)) return v > 0 ? ".inf" : "-.inf";
  // Zero is handled here so the digit layout below never sees a zero mantissa; signbit keeps -0.0
  // distinct in the text.
  if (v == 0) return std::signbit(v) ? "-0.0" : "0.0";

  // Shortest round-trip digits, in scientific form: [-]d[.ddd]e(+|-)XX.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  std::string out;
  // The sign goes to the output first, so the digits and exponent below are parsed from an
  // unsigned form.
  if (sci.front() == '-') {
    out.push_back('-');
    sci.remove_prefix(1);
  }
  const std::size_t e_pos = sci.find('e');
  std::string digits;
  // Mantissa digits without the point: 1.25e+01 gives 125.
  for (char c : sci.substr(0, e_pos)) {
    if (c != '.') digits.push_back(c);
  }
  int exp10 = 0;
  std::string_view ev = sci.substr(e_pos + 1);
  // from_chars for integers rejects a leading '+', which scientific to_chars writes for a
  // non-negative exponent.
  if (!ev.empty() && ev.front() == '+') ev.remove_prefix(1);
  std::from_chars(ev.data(), ev.data() + ev.size(), exp10);
  const int nd = static_cast<int>(digits.size());
  // For 12.5: digits 125, nd 3, exp10 1, so k is -1 and p, the count of digits before the decimal
  // point, is 2.
  const int k = exp10 - (nd - 1);  // value = digits * 10^k
  const int p = nd + k;
  // Whole numbers with up to 16 integer digits: 2 gives digits 2, k 0, p 1, hence 2.0; 1e15 pads
  // 15 zeros before .0.
  if (k >= 0 && p <= 16) {
    out += digits;
    out.append(static_cast<std::size_t>(k), '0');
    out += ".0";
  } else if (p >= 1 && p <= 16) {
    out += digits.substr(0, static_cast<std::size_t>(p));
    out.push_back('.');
    out += digits.substr(static_cast<std::size_t>(p));
  } else if (p >= -4 && p <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-p), '0');
    out += digits;
  } else {
    out.push_back(digits[0]);
    if (nd > 1) {
      out.push_back('.');
      out += digits.substr(1);
    }
    out.push_back('e');
    auto er = std::to_chars(buf, buf + sizeof buf, p - 1);
    out.append(buf, er.ptr);
  }
  return out;
}

// ---------------------------------------------------------------------------
// YamlMapping

YamlMapping::YamlMapping() = default;
YamlMapping::YamlMapping(const YamlMapping&) = default;
YamlMapping::YamlMapping(YamlMapping&&) noexcept = default;
YamlMapping& YamlMapping::operator=(const YamlMapping&) = default;
YamlMapping& YamlMapping::operator=(YamlMapping&&) noexcept = default;
YamlMapping::~YamlMapping() = default;

std::size_t YamlMapping::size() const { return entries_.size(); }
bool YamlMapping::empty() const { return entries_.empty(); }

void YamlMapping::push_back(YamlValue key, YamlValue value) {
  entries_.push_back(YamlMappingEntry{std::move(key), std::move(value)});
}

// Linear scan in document order, so with duplicate keys the first one wins; non-string keys,
// tagged ones included, are skipped.
const YamlValue* YamlMapping::find(std::string_view key) const {
  for (const auto& e : entries_) {
    if (e.key.is_string() && e.key.as_string() == key) return &e.value;
  }
  return nullptr;
}

YamlValue* YamlMapping::find(std::string_view key) {
  for (auto& e : entries_) {
    if (e.key.is_string() && e.key.as_string() == key) return &e.value;
  }
  return nullptr;
}

bool operator==(const YamlMapping& a, const YamlMapping& b) { return a.entries_ == b.entries_; }

// ---------------------------------------------------------------------------
// YamlValue

YamlValue::YamlValue(const YamlValue& o)
    : kind_(o.kind_),
      b_(o.b_),
      n_(o.n_),
      s_(o.s_),
      seq_(o.seq_),
      map_(o.map_ ? std::make_unique<YamlMapping>(*o.map_) : nullptr),
      inner_(o.inner_ ? std::make_unique<YamlValue>(*o.inner_) : nullptr) {}

YamlValue::YamlValue(YamlValue&& o) noexcept = default;

// Copying into a temporary and then moving leaves *this unchanged if the deep copy throws; the
// self-check skips a needless copy.
YamlValue& YamlValue::operator=(const YamlValue& o) {
  if (this != &o) {
    YamlValue copy(o);
    *this = std::move(copy);
  }
  return *this;
}

YamlValue& YamlValue::operator=(YamlValue&& o) noexcept = default;
YamlValue::~YamlValue() = default;

YamlValue YamlValue::boolean(bool b) {
  YamlValue v;
  v.kind_ = Kind::Bool;
  v.b_ = b;
  return v;
}

YamlValue YamlValue::number(YamlNumber n) {
  YamlValue v;
  v.kind_ = Kind::Number;
  v.n_ = n;
  return v;
}

YamlValue YamlValue::string(std::string s) {
  YamlValue v;
  v.kind_ = Kind::String;
  v.s_ = std::move(s);
  return v;
}

YamlValue YamlValue::sequence(YamlSequence items) {
  YamlValue v;
  v.kind_ = Kind::Sequence;
  v.seq_ = std::move(items);
  return v;
}

YamlValue YamlValue::mapping(YamlMapping m) {
  YamlValue v;
  v.kind_ = Kind::Mapping;
  v.map_ = std::make_unique<YamlMapping>(std::move(m));
  return v;
}

YamlValue YamlValue::tagged(std::string tag, YamlValue value) {
  YamlValue v;
  v.kind_ = Kind::Tagged;
  // The tag shares the s_ slot with string values; kind_ tells which meaning it has.
  v.s_ = std::move(tag);
  v.inner_ = std::make_unique<YamlValue>(std::move(value));
  return v;
}

const YamlMapping& YamlValue::as_mapping() const { return *map_; }
YamlMapping& YamlValue::as_mapping() { return *map_; }
const std::string& YamlValue::tag() const { return s_; }
const YamlValue& YamlValue::untagged() const { return *inner_; }
YamlValue& YamlValue::untagged() { return *inner_; }

const YamlValue& YamlValue::look_through_tags() const {
  const YamlValue* v = this;
  while (v->kind_ == Kind::Tagged) v = v->inner_.get();
  return *v;
}

const YamlValue* YamlValue::get(std::string_view key) const {
  // A tagged mapping has kind Tagged, not Mapping, so it yields null here; callers must look
  // through tags first to reach keys under a tag.
  if (kind_ != Kind::Mapping) return nullptr;
  return map_->find(key);
}

bool operator==(const YamlValue& a, const YamlValue& b) {
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case YamlValue::Kind::Null: return true;
    case YamlValue::Kind::Bool: return a.b_ == b.b_;
    case YamlValue::Kind::Number: return a.n_ == b.n_;
    case YamlValue::Kind::String: return a.s_ == b.s_;
    case YamlValue::Kind::Sequence: return a.seq_ == b.seq_;
    case YamlValue::Kind::Mapping: return *a.map_ == *b.map_;
    // Tagged values match only when both the tag text and the inner value match.
    case YamlValue::Kind::Tagged: return a.s_ == b.s_ && *a.inner_ == *b.inner_;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Text lists

std::vector<std::string> yaml_value_to_string_list(const YamlValue* value) {
  std::vector<std::string> out;
  if (value == nullptr) return out;
  // A lone string gives at most one entry; a blank one gives none.
  if (value->is_string()) {
    if (auto t = text::trimmed_non_blank(value->as_string())) out.push_back(std::move(*t));
    return out;
  }
  // Any other kind, including a lone number or a tagged sequence, gives an empty list.
  if (!value->is_sequence()) return out;
  for (const YamlValue& item : value->as_sequence()) {
    if (item.is_string()) {
      if (auto t = text::trimmed_non_blank(item.as_string())) out.push_back(std::move(*t));
    } else if (item.is_number()) {
      out.push_back(yaml_number_text(item.as_number()));
    }
  }
  return out;
}

std::vector<std::string> yaml_value_to_string_list(const std::optional<YamlValue>& value) {
  return yaml_value_to_string_list(value ? &*value : nullptr);
}

// ---------------------------------------------------------------------------
// Debug text

namespace {

void quote(std::string& out, const std::string& s) {
  out.push_back('"');
  // Iterating as unsigned char makes the < 0x20 test see bytes as 0 to 255, so UTF-8 bytes above
  // 0x7F pass through unchanged.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20) {
      char b[8];
      // Control bytes become \xNN in uppercase hex; a tab, for example, becomes \x09.
      std::snprintf(b, sizeof b, "\\x%02X", c);
      out += b;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  out.push_back('"');
}

void debug(std::string& out, const YamlValue& v) {
  switch (v.kind()) {
    case YamlValue::Kind::Null: out += "null"; break;
    case YamlValue::Kind::Bool: out += v.as_bool() ? "true" : "false"; break;
    case YamlValue::Kind::Number: out += yaml_number_text(v.as_number()); break;
    case YamlValue::Kind::String: quote(out, v.as_string()); break;
    case YamlValue::Kind::Sequence: {
      out.push_back('[');
      bool first = true;
      for (const auto& item : v.as_sequence()) {
        if (!first) out += ", ";
        first = false;
        debug(out, item);
      }
      out.push_back(']');
      break;
    }
    case YamlValue::Kind::Mapping: {
      out.push_back('{');
      bool first = true;
      for (const auto& e : v.as_mapping().entries()) {
        if (!first) out += ", ";
        first = false;
        debug(out, e.key);
        out += ": ";
        debug(out, e.value);
      }
      out.push_back('}');
      break;
    }
    // The tag is written as stored, with its "!", then a space and the inner value.
    case YamlValue::Kind::Tagged:
      out += v.tag();
      out.push_back(' ');
      debug(out, v.untagged());
      break;
  }
}

}  // namespace

std::string debug_string(const YamlValue& v) {
  std::string out;
  debug(out, v);
  return out;
}

}  // namespace zr
