#pragma once
// GEDCOM lines and text values. Single-line values keep one line however
// long, their line breaks turned into blanks; multi-line texts become a
// tagged line with CONT lines for further lines and CONC lines for overlong
// ones, so that no line exceeds 255 bytes. Every writer appends to one
// output text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zr::exporter {

// Longest line of the file, its level, tag, blanks and text counted.
inline constexpr std::size_t kMaxLineBytes = 255;

// Carriage return and line feed each become one blank; nothing else changes.
std::string flatten_line_breaks(std::string_view text);
void append_flattened(std::string& out, std::string_view text);

// "{level} {tag}\n".
void put_tag(std::string& out, unsigned level, std::string_view tag);
// "{level} {tag} {value}\n" with the value flattened; an empty value leaves
// the blank after the tag.
void put_line(std::string& out, unsigned level, std::string_view tag, std::string_view value);
// put_line when the value is present and not blank; nothing otherwise.
void put_line_if(std::string& out, unsigned level, std::string_view tag, const std::optional<std::string>& value);
// "{level} DATE {date}" when the date is present and not empty: an event's or
// a fact's date is free text written as stored, a blank one included (a
// citation's date is left out when blank: see gedcom_write_citations).
void put_date_line(std::string& out, unsigned level, const std::optional<std::string>& date);
// "{level} {pointer} {tag}\n": the first line of a record.
void put_record(std::string& out, std::string_view pointer, std::string_view tag);

// Writes `text` as a block: its first line at `level` with `tag`, every
// further line (after CR LF, CR or LF) on a CONT line at level + 1. A line
// too long for the 255 bytes goes on in CONC lines, cut on a character
// boundary and, where the line has a word to cut in, never next to a blank.
// Nothing is trimmed.
void gedcom_write_text_lines(std::string& out, unsigned level, std::string_view tag, std::string_view text);
// The same with every line written whole however long: no CONC lines. For
// values that the file keeps on one line each but whose line breaks matter.
void gedcom_write_whole_lines(std::string& out, unsigned level, std::string_view tag, std::string_view text);

// gedcom_write_text_lines when the value is present and not blank.
void put_text_block_if(std::string& out, unsigned level, std::string_view tag, const std::optional<std::string>& value);

}  // namespace zr::exporter
