/*
 * Turns arbitrary text into file names and gives each person a unique note name.
 * sanitize_file_name underlies both: it cleans identities into note stems, and person names and
 * birth places into name candidates. person_note_name builds a person's candidates in order, from
 * the bare name up to forms with years and a place. build_person_note_name_index builds all lists
 * in parallel and counts how many lists offer each text. Then, in identity order, it gives each
 * person the first candidate that is unique and still free, or else the last candidate, with a
 * number added when it is taken.
 */
#include "vault/names.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include <deque>

#include <fmt/format.h>
#include <tbb/parallel_for.h>

#include "dates/dates.h"
#include "text/text.h"
#include "text/utf8.h"

namespace zr::vault {
namespace {

// ASCII characters that sanitize_file_name treats like white space.
constexpr std::string_view kReserved = "\"#*/:<>?[\\]^|";

void drop_trailing_dots_and_spaces(std::string& s) {
  while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.pop_back();
}

// Compares in ASCII upper case, so "con" and "Com3" match while "COM0" and "COM10" do not.
bool is_device_name(std::string_view s) {
  auto upper = [](std::string_view v) {
    std::string u(v);
    for (char& c : u) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return u;
  };
  std::string u = upper(s);
  if (u == "CON" || u == "PRN" || u == "AUX" || u == "NUL") return true;
  return u.size() == 4 && (u.starts_with("COM") || u.starts_with("LPT")) && u[3] >= '1' && u[3] <= '9';
}

}  // namespace

std::string sanitize_file_name(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  bool pending_space = false;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < input.size();) {
    std::size_t len = 0;
    // An invalid sequence is never taken for a space, so its bytes are copied as they are.
    char32_t c = text::utf8::decode(input, i, len);
    bool space =
        c != text::utf8::kInvalid &&
        ((c < 0x80 && kReserved.find(static_cast<char>(c)) != std::string_view::npos) || text::is_white_space(c));
    if (space) {
      // A run of spaces or reserved characters leaves one pending space, and only after some
      // output exists; the space is written only before the next kept character. So "  a::b "
      // becomes "a b".
      pending_space = !out.empty();
    } else {
      if (pending_space) {
        out.push_back(' ');
        ++chars;
        pending_space = false;
      }
      out.append(input.substr(i, len));
      ++chars;
    }
    i += len;
  }
  drop_trailing_dots_and_spaces(out);
  // Truncates to at most 120 characters, stopping early at a whole character rather than pass 200
  // bytes. With 3-byte characters, 66 are kept (198 bytes), because the 67th would reach 201.
  if (out.size() > 200 || chars > 120) {
    std::size_t end = 0;
    std::size_t taken = 0;
    while (end < out.size() && taken < 120) {
      std::size_t len = 0;
      text::utf8::decode(out, end, len);
      if (end + len > 200) break;
      end += len;
      ++taken;
    }
    out.resize(end);
    // The cut can leave a dot or space at the end again.
    drop_trailing_dots_and_spaces(out);
  }
  std::string_view head = out;
  // The device check looks only at the text before the first dot, so "CON.txt" becomes "CON.txt_".
  head = head.substr(0, head.find('.'));
  if (is_device_name(head)) out.push_back('_');
  return out;
}

std::string note_file_stem_for_id(std::string_view id) {
  std::string bare;
  bare.reserve(id.size());
  // Drops every '@', not only the outer ones.
  for (char c : id) {
    if (c != '@') bare.push_back(c);
  }
  std::string stem = sanitize_file_name(bare);
  if (stem.empty()) return "Unknown";
  return stem;
}

NoteNameCandidates person_note_name(const Person& person) {
  std::string base;
  if (person.display_name) {
    base = *person.display_name;
  } else {
    std::optional<std::string_view> surname;
    // A married surname wins over a birth surname; a surname that is blank after trimming is
    // skipped.
    for (const auto* s : {&person.married_surname, &person.birth_surname}) {
      if (*s && !text::trim(**s).empty()) {
        surname = text::trim(**s);
        break;
      }
    }
    if (!person.given_name) {
      base = surname ? std::string(*surname) : std::string();
    } else if (!surname) {
      base = *person.given_name;
    } else {
      base = fmt::format("{} {}", *person.given_name, *surname);
    }
  }
  std::string name = sanitize_file_name(base);
  // With no usable display, given or surname text, the base is "Unknown".
  if (name.empty()) name = "Unknown";

  auto year_of = [](const auto& e) -> std::optional<std::int32_t> {
    if (!e || !e->date) return std::nullopt;
    return dates::hooked_year_of_date(*e->date);
  };
  std::optional<std::int32_t> born = year_of(person.birth);
  std::optional<std::int32_t> died = year_of(person.death);
  std::string place;
  if (person.birth && person.birth->place) place = sanitize_file_name(person.birth->place->name);

  // With birth year 1850, death year 1900 and place P, the order is "N", "N (1850)", "N
  // (1850–1900)", "N (1850, P)". Without a birth year but with a place, it is "N", "N (P)". The
  // last candidate is the most specific.
  NoteNameCandidates out{person.id, {}};
  out.names.push_back(name);
  if (born) {
    out.names.push_back(fmt::format("{} ({})", name, *born));
    if (died) out.names.push_back(fmt::format("{} ({}\u2013{})", name, *born, *died));
    if (!place.empty()) out.names.push_back(fmt::format("{} ({}, {})", name, *born, place));
  } else if (!place.empty()) {
    out.names.push_back(fmt::format("{} ({})", name, place));
  }
  return out;
}

std::unordered_map<std::string, std::string> build_person_note_name_index(
    const std::unordered_map<std::string, Person>& persons) {
  std::vector<const std::pair<const std::string, Person>*> entries;
  entries.reserve(persons.size());
  for (const auto& entry : persons) entries.push_back(&entry);
  // Sorting by identity makes the choice below deterministic, whatever the order of the map.
  std::ranges::sort(entries, [](const auto* a, const auto* b) { return a->first < b->first; });
  std::vector<NoteNameCandidates> lists(entries.size());
  // Each index writes only its own slot, so the workers share nothing.
  tbb::parallel_for(std::size_t{0}, entries.size(), [&](std::size_t i) {
    lists[i] = person_note_name(entries[i]->second);
    lists[i].id = entries[i]->first;
  });

  // Keys are views into `lists`, which is not resized after this point.
  std::unordered_map<std::string_view, std::size_t> counts;
  counts.reserve(lists.size() * 2);
  for (const auto& l : lists) {
    for (std::size_t k = 0; k < l.names.size(); ++k) {
      // A list may repeat a text only if a place equals a year; count lists, not entries.
      if (std::find(l.names.begin(), l.names.begin() + static_cast<std::ptrdiff_t>(k), l.names[k]) ==
          l.names.begin() + static_cast<std::ptrdiff_t>(k)) {
        ++counts[l.names[k]];
      }
    }
  }

  std::unordered_set<std::string_view> taken;
  taken.reserve(lists.size() * 2);
  // Per base name, the next counter to try, so equal names stay linear.
  std::unordered_map<std::string_view, std::uint64_t> next_number;
  std::deque<std::string> numbered;  // names made with a number; a deque keeps the views in `taken` valid
  std::unordered_map<std::string, std::string> index;
  index.reserve(lists.size());
  for (auto& l : lists) {
    std::string_view chosen;
    for (const auto& n : l.names) {
      // Chosen only if no other list offers the text and no earlier person has taken it.
      if (counts[n] == 1 && !taken.contains(n)) {
        chosen = n;
        break;
      }
    }
    if (chosen.empty()) {
      const std::string& last = l.names.back();
      if (!taken.contains(last)) {
        chosen = last;
      } else {
        // Say three persons have "Ann" as their only candidate. The first gets "Ann", the second
        // "Ann 2", and the third, starting from the remembered 3, gets "Ann 3".
        std::uint64_t& k = next_number.try_emplace(last, 2).first->second;
        for (;; ++k) {
          std::string candidate = fmt::format("{} {}", last, k);
          if (!taken.contains(candidate)) {
            numbered.push_back(std::move(candidate));
            // The loop's own ++k is skipped by the break, so the counter moves past the number
            // just used here.
            ++k;
            break;
          }
        }
        chosen = numbered.back();
      }
    }
    taken.insert(chosen);
    // `chosen` may view `lists` or `numbered`, so the index stores its own copy.
    index.emplace(std::move(l.id), std::string(chosen));
  }
  return index;
}

}  // namespace zr::vault
