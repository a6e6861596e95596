#pragma once
// File names derived from text: safe names, the expected note of an
// identity, and the distinct expected note name of every person.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/model.h"

namespace zr::vault {

// A text usable as a file name: reserved characters become spaces, white
// space runs collapse, trailing dots and spaces go, at most 120 characters
// and 200 bytes, device names get "_" appended. May be empty.
std::string sanitize_file_name(std::string_view text);

// The file stem a note of this identity is expected to have ("@I12@" gives
// "I12"); "Unknown" when nothing usable is left.
std::string note_file_stem_for_id(std::string_view id);

// A person's identity with its candidate note names, most preferred first.
struct NoteNameCandidates {
  std::string id;
  std::vector<std::string> names;
};
NoteNameCandidates person_note_name(const Person& person);

// Every person's distinct expected note name, decided in identity byte order.
std::unordered_map<std::string, std::string> build_person_note_name_index(
    const std::unordered_map<std::string, Person>& persons);

}  // namespace zr::vault
