/*
 * Builds the YAML reader's errors and their shown text. The factories other than message go
 * through placed_error, so they count as placed and placed_at leaves them as they are. A message
 * error stays unplaced until the first placed_at gives it a path and a mark. text() then joins
 * path, message and position.
 */
#include "yaml/error.h"

#include <utility>

namespace zr::yaml {

Error Error::message(std::string msg) {
  Error e;
  e.kind_ = Kind::Message;
  e.message_ = std::move(msg);
  return e;
}

// Marking the error placed here is what makes a later placed_at return it unchanged; a nullopt
// position, as the repetition limit passes, gives text() no position to add.
Error Error::placed_error(Kind kind, std::string msg, std::optional<Mark> at) {
  Error e;
  e.kind_ = kind;
  e.placed_ = true;
  e.message_ = std::move(msg);
  e.mark_ = at;
  return e;
}

Error Error::recursion_limit(Mark at) { return placed_error(Kind::RecursionLimit, "recursion limit exceeded", at); }

Error Error::repetition_limit() {
  return placed_error(Kind::RepetitionLimit, "repetition limit exceeded", std::nullopt);
}

Error Error::unknown_anchor(Mark at) { return placed_error(Kind::UnknownAnchor, "unknown anchor", at); }

Error Error::more_than_one_document() {
  return placed_error(Kind::MoreThanOneDocument,
                      "deserializing from YAML containing more than one document is not supported", std::nullopt);
}

Error Error::end_of_stream() { return placed_error(Kind::EndOfStream, "EOF while parsing a value", std::nullopt); }

Error Error::syntax(std::string text, Mark problem) { return placed_error(Kind::Syntax, std::move(text), problem); }

// Only the first placing counts, so the innermost node reader's path and mark are the ones kept;
// "." becomes an empty path, which text() shows without a prefix.
Error Error::placed_at(Mark at, std::string path) && {
  if (placed_) return std::move(*this);
  placed_ = true;
  mark_ = at;
  path_ = path == "." ? std::string() : std::move(path);
  return std::move(*this);
}

std::string Error::text() const {
  // Syntax errors return libyaml's preformatted text, ignoring any path and mark.
  if (kind_ == Kind::Syntax) return message_;
  std::string out;
  if (!path_.empty()) {
    out += path_;
    out += ": ";
  }
  out += message_;
  if (mark_ && (mark_->line != 1 || mark_->column != 1)) {
    out += " at line ";
    out += std::to_string(mark_->line);
    out += " column ";
    out += std::to_string(mark_->column);
  }
  return out;
}

std::string invalid_type_message(const std::string& found, std::string_view expected) {
  std::string out = "invalid type: ";
  out += found;
  out += ", expected ";
  out += expected;
  return out;
}

std::string invalid_value_message(const std::string& found, std::string_view expected) {
  std::string out = "invalid value: ";
  out += found;
  out += ", expected ";
  out += expected;
  return out;
}

std::string missing_field_message(std::string_view field) {
  std::string out = "missing field `";
  out += field;
  out += '`';
  return out;
}

std::string duplicate_field_message(std::string_view field) {
  std::string out = "duplicate field `";
  out += field;
  out += '`';
  return out;
}

}  // namespace zr::yaml
