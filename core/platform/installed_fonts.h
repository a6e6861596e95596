#pragma once
// The fonts installed on the system, for characters that the program's own
// faces lack.
#include <filesystem>
#include <optional>

namespace zr::platform {

// A font file and the number of the face in it (a collection holds several).
struct InstalledFont {
  std::filesystem::path file;
  int index = 0;
  friend bool operator==(const InstalledFont&, const InstalledFont&) = default;
};

// The installed outline font (TrueType or CFF) that the system's font
// configuration ranks first for a sans-serif text of the weight asked for,
// among those that have the character `c`; none when no installed font has
// it or the configuration cannot be read. Throws std::bad_alloc when memory
// runs out.
std::optional<InstalledFont> installed_font_with(char32_t c, bool bold);

}  // namespace zr::platform
