#pragma once
// The YAML reader's error: a message and, where known, the path of the value
// and the position of the node where it arose. Its text:
//   "{path}: " (left off at the top level) + message +
//   " at line {} column {}" (left off at the very start of the text).
// Syntax errors of the parser carry their own text (libyaml's problem and
// context with their positions).
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace zr::yaml {

// A position in the front-matter text, line and column counted from 1.
struct Mark {
  std::uint32_t line = 1;
  std::uint32_t column = 1;
  std::uint64_t index = 0;  // characters from the start of the text, from 0
  friend bool operator==(const Mark&, const Mark&) = default;
};

class Error {
 public:
  enum class Kind : std::uint8_t {
    Message,          // a reader's message; gets the path and position of the node where it arose
    Syntax,           // libyaml's error; text preformatted
    UnknownAnchor,    // "unknown anchor"
    RecursionLimit,   // "recursion limit exceeded" (position, no path)
    RepetitionLimit,  // "repetition limit exceeded" (no position)
    MoreThanOneDocument,
    EndOfStream,
  };

  // A reader's message not yet placed: the first node reader it passes
  // through gives it its path and position.
  static Error message(std::string msg);
  static Error recursion_limit(Mark at);
  static Error repetition_limit();
  static Error unknown_anchor(Mark at);
  static Error more_than_one_document();
  static Error end_of_stream();
  static Error syntax(std::string text, Mark problem);

  Kind kind() const { return kind_; }
  // The message alone, without path and position.
  const std::string& message_text() const { return message_; }
  // The path as written into the text ("" at the top level).
  const std::string& path() const { return path_; }
  // Where the error arose, when known (line and column from 1).
  const std::optional<Mark>& mark() const { return mark_; }
  // Placed: has its path and position (or never takes one).
  bool placed() const { return placed_; }

  // Gives an unplaced message error its path ("." or "" for the top level)
  // and position; anything else is returned unchanged.
  Error placed_at(Mark at, std::string path) &&;

  // The complete text, as shown to the user.
  std::string text() const;

  friend bool operator==(const Error&, const Error&) = default;

 private:
  // An error that already has its position (or never takes one).
  static Error placed_error(Kind kind, std::string msg, std::optional<Mark> at);

  Kind kind_ = Kind::Message;
  bool placed_ = false;
  std::string message_;
  std::string path_;
  std::optional<Mark> mark_;
};

// A reading's value, or where and why it failed.
template <class T>
using Result = std::expected<T, Error>;

// The message words shared by the strict readers.
std::string invalid_type_message(const std::string& found, std::string_view expected);
std::string invalid_value_message(const std::string& found, std::string_view expected);
std::string missing_field_message(std::string_view field);
std::string duplicate_field_message(std::string_view field);
inline constexpr const char* kEnumInputMessage = "untagged and internally tagged enums do not support enum input";

}  // namespace zr::yaml
