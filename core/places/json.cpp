#include "places/json.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace zr::places {
namespace {

using nlohmann::json;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Byte offset of the bracket that opens level `limit` + 1. The text before
// it has already been read as JSON, so strings are all that need skipping.
std::size_t too_deep_offset(std::string_view text, int limit) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

std::string at_offset(std::string_view what, std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, offset);
  const std::size_t line = 1 + static_cast<std::size_t>(std::ranges::count(before, '\n'));
  const std::size_t line_start = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  return fmt::format("{} at line {}, column {}", what, line, offset - line_start + 1);
}

// The reader's message without its "[json.exception.parse_error.101] " tag.
std::string reader_message(const json::exception& ex) {
  std::string_view m = ex.what();
  if (m.starts_with('[')) {
    if (auto end = m.find("] "); end != std::string_view::npos) m.remove_prefix(end + 2);
  }
  return std::string(m);
}

// What both readers share: the nesting limit and the first error.
class SaxLimits {
 public:
  bool enter() {
    if (++depth_ <= kJsonDepthLimit) return true;
    too_deep_ = true;
    return false;
  }
  void leave() { --depth_; }
  bool parse_error(std::size_t /*position*/, const std::string& /*last_token*/, const json::exception& ex) {
    message_ = reader_message(ex);
    return false;
  }
  std::string error(std::string_view text) const {
    if (too_deep_) {
      return at_offset(fmt::format("nesting deeper than {} levels", kJsonDepthLimit), text,
                       too_deep_offset(text, kJsonDepthLimit));
    }
    return message_.empty() ? std::string("invalid JSON") : message_;
  }

 private:
  int depth_ = 0;
  bool too_deep_ = false;
  std::string message_;
};

// Builds the value; objects keep every member in written order.
class TreeBuilder : public SaxLimits {
 public:
  bool null() { return put(JsonValue{}); }
  bool boolean(bool b) {
    JsonValue v;
    v.kind = JsonValue::Kind::Boolean;
    v.boolean = b;
    return put(std::move(v));
  }
  bool number_integer(json::number_integer_t n) {
    JsonValue v;
    v.kind = JsonValue::Kind::Signed;
    v.signed_number = n;
    return put(std::move(v));
  }
  bool number_unsigned(json::number_unsigned_t n) {
    JsonValue v;
    v.kind = JsonValue::Kind::Unsigned;
    v.unsigned_number = n;
    return put(std::move(v));
  }
  bool number_float(json::number_float_t n, const std::string& /*written*/) {
    JsonValue v;
    v.kind = JsonValue::Kind::Float;
    v.float_number = n;
    return put(std::move(v));
  }
  bool string(std::string& s) {
    JsonValue v;
    v.kind = JsonValue::Kind::String;
    v.text = std::move(s);
    return put(std::move(v));
  }
  bool binary(json::binary_t& /*bytes*/) { return false; }  // never produced by JSON text
  bool start_object(std::size_t /*size*/) { return open(JsonValue::Kind::Object); }
  bool key(std::string& k) {
    pending_key_ = std::move(k);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t /*size*/) { return open(JsonValue::Kind::Array); }
  bool end_array() { return close(); }

  JsonValue take() { return std::move(root_); }

 private:
  // Where the next value goes. Open containers are never appended to while
  // a child of theirs is open, so the pointers on the stack stay valid.
  JsonValue* slot() {
    if (open_.empty()) return &root_;
    JsonValue& parent = *open_.back();
    if (parent.kind == JsonValue::Kind::Array) return &parent.items.emplace_back();
    return &parent.members.emplace_back(JsonMember{std::move(pending_key_), {}}).value;
  }
  bool put(JsonValue v) {
    *slot() = std::move(v);
    return true;
  }
  bool open(JsonValue::Kind kind) {
    if (!enter()) return false;
    JsonValue* v = slot();
    v->kind = kind;
    open_.push_back(v);
    return true;
  }
  bool close() {
    leave();
    open_.pop_back();
    return true;
  }

  JsonValue root_;
  std::vector<JsonValue*> open_;
  std::string pending_key_;
};

// Reads the text and keeps nothing but the nesting depth.
class Checker : public SaxLimits {
 public:
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const std::string&) { return true; }
  bool string(std::string&) { return true; }
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) { return enter(); }
  bool key(std::string&) { return true; }
  bool end_object() {
    leave();
    return true;
  }
  bool start_array(std::size_t) { return enter(); }
  bool end_array() {
    leave();
    return true;
  }
};

// The reader itself takes a byte-order mark for white space; here it is not.
template <class Sax>
std::expected<void, std::string> run(std::string_view text, Sax& sax) {
  if (text.starts_with(kByteOrderMark)) return std::unexpected(at_offset("byte-order mark before the value", text, 0));
  if (!json::sax_parse(text.begin(), text.end(), &sax, json::input_format_t::json, /*strict=*/true,
                       /*ignore_comments=*/false)) {
    return std::unexpected(sax.error(text));
  }
  return {};
}

}  // namespace

std::expected<JsonValue, std::string> parse_json(std::string_view text) {
  TreeBuilder builder;
  if (auto read = run(text, builder); !read) return std::unexpected(std::move(read).error());
  return builder.take();
}

std::expected<void, std::string> check_json(std::string_view text) {
  Checker checker;
  return run(text, checker);
}

}  // namespace zr::places
