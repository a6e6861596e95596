/*
 * Produces display names for persons and orders the partners of a couple by sex. A reader/writer
 * lock guards the process-wide style flag, which display_name_for_id reads on every call, while
 * person_display_name takes the style as a parameter. Persons are found by exact id through
 * find_person, and an id with no person falls back to its own text without at-signs.
 */
#include "display/names.h"

#include <mutex>
#include <shared_mutex>

#include "model/tree_lookup.h"
#include "text/text.h"

namespace zr::display {
namespace {

// Readers take the lock shared and the setter takes it exclusively.
std::shared_mutex g_style_lock;
bool g_birth_surname_style = false;

// Reserves the exact length of the two parts plus the space.
std::string join(std::string_view a, std::string_view b) {
  std::string out;
  out.reserve(a.size() + 1 + b.size());
  out.append(a).push_back(' ');
  out.append(b);
  return out;
}

// An absent id, or an id with no person in the tree, counts as Unknown.
Sex sex_of(const Tree& tree, std::optional<std::string_view> id) {
  if (!id) return Sex::Unknown;
  const Person* p = find_person(tree, *id);
  return p ? p->sex : Sex::Unknown;
}

}  // namespace

bool name_style_flag() {
  std::shared_lock lock(g_style_lock);
  return g_birth_surname_style;
}

void set_name_style_flag(bool on) {
  std::unique_lock lock(g_style_lock);
  g_birth_surname_style = on;
}

std::string person_display_name(const Person& person, bool birth_surname_style) {
  std::string_view birth = text::trimmed_or_empty(person.birth_surname);
  std::string_view display = text::trimmed_or_empty(person.display_name);
  std::string_view given = text::trimmed_or_empty(person.given_name);
  std::string_view married = text::trimmed_or_empty(person.married_surname);
  // Standard style, also used when there is no birth surname: the display name wins, else the
  // given name with the married surname, falling back to the birth surname. Given "Ann", married
  // "Lee" and birth "Ray" give "Ann Lee".
  if (!birth_surname_style || birth.empty()) {
    if (!display.empty()) return std::string(display);
    std::string_view surname = !married.empty() ? married : birth;
    if (given.empty()) return std::string(surname);
    if (surname.empty()) return std::string(given);
    return join(given, surname);
  }
  // In birth-surname style the same person is "Ann Ray".
  if (!given.empty()) return join(given, birth);
  if (display.empty()) return std::string(birth);
  // A display name ending in the married surname has that surname replaced, so "Ann Lee" becomes
  // "Ann Ray".
  if (!married.empty() && display.ends_with(married)) {
    std::string_view rest = text::trim(display.substr(0, display.size() - married.size()));
    return rest.empty() ? std::string(birth) : join(rest, birth);
  }
  // Otherwise the first word of the display name is kept, so "Ann Marie" gives "Ann Ray".
  std::size_t end = 0;
  while (end < display.size() && text::white_space_at(display, end) == 0) ++end;
  return join(display.substr(0, end), birth);
}

std::string display_name_for_id(const Tree& tree, std::string_view id) {
  if (const Person* p = find_person(tree, id)) {
    std::string name = person_display_name(*p, name_style_flag());
    // An empty name falls back to the id text.
    if (!name.empty()) return name;
  }
  return std::string(text::trim_xref_ats(id));
}

CoupleOrder order_couple(const Tree& tree, std::optional<std::string_view> first,
                         std::optional<std::string_view> second) {
  Sex a = sex_of(tree, first);
  Sex b = sex_of(tree, second);
  if (first && second) {
    // The partners are swapped when the second is male and the first is not, or when the first is
    // female and the second unknown. So (Female, Male) swaps, while (Unknown, Female) and (Male,
    // Male) stay as given.
    bool swap = (b == Sex::Male && a != Sex::Male) || (a == Sex::Female && b == Sex::Unknown);
    return swap ? CoupleOrder{second, first} : CoupleOrder{first, second};
  }
  // A lone first partner goes to the wife slot only when female.
  if (first) return a == Sex::Female ? CoupleOrder{std::nullopt, first} : CoupleOrder{first, std::nullopt};
  // A lone second partner goes to the husband slot only when male.
  if (second) return b == Sex::Male ? CoupleOrder{second, std::nullopt} : CoupleOrder{std::nullopt, second};
  return {};
}

}  // namespace zr::display
