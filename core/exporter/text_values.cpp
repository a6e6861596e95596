#include "exporter/text_values.h"

#include <charconv>

#include "text/text.h"

namespace zr::exporter {
namespace {

constexpr std::string_view kBreaks = "\r\n";

void put_level(std::string& out, unsigned level) {
  if (level < 10) {
    out.push_back(static_cast<char>('0' + level));
    return;
  }
  char digits[12];
  auto r = std::to_chars(digits, digits + sizeof digits, level);
  out.append(digits, r.ptr);
}

std::size_t decimal_digits(unsigned level) {
  std::size_t n = 1;
  for (; level >= 10; level /= 10) ++n;
  return n;
}

// Bytes of text that fit on a line of this level and tag.
std::size_t line_limit(unsigned level, std::string_view tag) {
  const std::size_t frame = decimal_digits(level) + 2 + tag.size();
  return frame < kMaxLineBytes ? kMaxLineBytes - frame : 1;
}

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The largest character boundary of `s` at or before `pos`.
std::size_t boundary_at_or_before(std::string_view s, std::size_t pos) {
  while (pos > 0 && pos < s.size() && is_continuation_byte(s[pos])) --pos;
  return pos;
}

// The end of the character that starts `s`.
std::size_t first_character_end(std::string_view s) {
  std::size_t end = 1;
  while (end < s.size() && is_continuation_byte(s[end])) ++end;
  return end;
}

// Where an overlong line is cut: the last boundary within the limit, moved
// back while a blank stands on either side of it, unless that would leave
// nothing but a first character on the line. A line always takes at least
// one whole character, so no cut ever splits one.
std::size_t cut_position(std::string_view rest, std::size_t limit) {
  std::size_t cut = boundary_at_or_before(rest, limit);
  if (cut == 0) cut = first_character_end(rest);
  if (cut < 2) return cut;
  std::size_t moved = cut;
  while (rest[moved - 1] == ' ' || rest[moved] == ' ') {
    moved = boundary_at_or_before(rest, moved - 1);
    if (moved <= 1) return cut;
  }
  return moved;
}

void put_raw_line(std::string& out, unsigned level, std::string_view tag, std::string_view text) {
  put_level(out, level);
  out.push_back(' ');
  out.append(tag);
  out.push_back(' ');
  out.append(text);
  out.push_back('\n');
}

enum class LongLines : bool { Whole, Conc };

// One line of the text (no breaks in it), continued on CONC lines when it
// is too long and `long_lines` asks for that.
void write_piece(std::string& out, unsigned level, std::string_view tag, unsigned block_level, std::string_view rest,
                 LongLines long_lines) {
  for (;;) {
    const std::size_t limit = line_limit(level, tag);
    if (long_lines == LongLines::Whole || rest.size() <= limit) {
      put_raw_line(out, level, tag, rest);
      return;
    }
    const std::size_t cut = cut_position(rest, limit);
    put_raw_line(out, level, tag, rest.substr(0, cut));
    rest.remove_prefix(cut);
    level = block_level + 1;
    tag = "CONC";
  }
}

void write_lines(std::string& out, unsigned level, std::string_view tag, std::string_view text, LongLines long_lines) {
  std::string_view piece_tag = tag;
  unsigned piece_level = level;
  for (std::size_t pos = 0;;) {
    const std::size_t brk = text.find_first_of(kBreaks, pos);
    const std::size_t end = brk == std::string_view::npos ? text.size() : brk;
    write_piece(out, piece_level, piece_tag, level, text.substr(pos, end - pos), long_lines);
    if (brk == std::string_view::npos) return;
    // A CR LF pair is one break.
    pos = brk + (text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n' ? 2 : 1);
    piece_level = level + 1;
    piece_tag = "CONT";
  }
}

}  // namespace

std::string flatten_line_breaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_flattened(out, text);
  return out;
}

void append_flattened(std::string& out, std::string_view text) {
  for (std::size_t pos = 0;;) {
    const std::size_t brk = text.find_first_of(kBreaks, pos);
    if (brk == std::string_view::npos) {
      out.append(text.substr(pos));
      return;
    }
    out.append(text.substr(pos, brk - pos));
    out.push_back(' ');
    pos = brk + 1;
  }
}

void put_tag(std::string& out, unsigned level, std::string_view tag) {
  put_level(out, level);
  out.push_back(' ');
  out.append(tag);
  out.push_back('\n');
}

void put_line(std::string& out, unsigned level, std::string_view tag, std::string_view value) {
  put_level(out, level);
  out.push_back(' ');
  out.append(tag);
  out.push_back(' ');
  append_flattened(out, value);
  out.push_back('\n');
}

void put_line_if(std::string& out, unsigned level, std::string_view tag, const std::optional<std::string>& value) {
  if (value && !text::is_blank(*value)) put_line(out, level, tag, *value);
}

void put_date_line(std::string& out, unsigned level, const std::optional<std::string>& date) {
  if (date && !date->empty()) put_line(out, level, "DATE", *date);
}

void put_record(std::string& out, std::string_view pointer, std::string_view tag) {
  out.append("0 ");
  out.append(pointer);
  out.push_back(' ');
  out.append(tag);
  out.push_back('\n');
}

void gedcom_write_text_lines(std::string& out, unsigned level, std::string_view tag, std::string_view text) {
  write_lines(out, level, tag, text, LongLines::Conc);
}

void gedcom_write_whole_lines(std::string& out, unsigned level, std::string_view tag, std::string_view text) {
  write_lines(out, level, tag, text, LongLines::Whole);
}

void put_text_block_if(std::string& out, unsigned level, std::string_view tag,
                       const std::optional<std::string>& value) {
  if (value && !text::is_blank(*value)) gedcom_write_text_lines(out, level, tag, *value);
}

}  // namespace zr::exporter
