/*
 * Finds, through fontconfig, an installed font file that can draw one given character.
 * installed_font_with builds a pattern asking for sans-serif at the requested weight with the
 * character in its charset, lets the configuration fill in its substitutions and defaults, then
 * walks fontconfig's ranked list and returns the first face that has the character, is an
 * embeddable outline and names a file. The configuration is loaded once by font_config and shared
 * by every call, and a function-local mutex serializes the calls. Each fontconfig object is held
 * by a unique_ptr with a matching deleter, so an early return or a thrown bad_alloc frees it.
 */
#include "platform/installed_fonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <mutex>
#include <new>
#include <string_view>

namespace zr::platform {
namespace {

struct PatternDone {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct CharSetDone {
  void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
struct FontSetDone {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// Turns a null result from a fontconfig constructor into std::bad_alloc, so a failed creation is
// reported as running out of memory.
template <class T>
T* made(T* p) {
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

struct ConfigDone {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};

// The configuration is read once and kept to the end of the run: reading it
// takes longer than many queries.
FcConfig* font_config() {
  // Loaded on the first call only; if loading fails the pointer stays null for every later call,
  // and installed_font_with then answers none.
  static const std::unique_ptr<FcConfig, ConfigDone> config(FcInitLoadConfigAndFonts());
  return config.get();
}

// Outlines cairo can embed as a subset; bitmap and Type 1 fonts are left out.
bool embeddable(FcPattern* font) {
  FcBool scalable = FcFalse;
  if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) return false;
  FcChar8* format = nullptr;
  if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
  const std::string_view f(reinterpret_cast<const char*>(format));
  return f == "TrueType" || f == "CFF";
}

bool has_char(FcPattern* font, char32_t c) {
  FcCharSet* chars = nullptr;
  return FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, c);
}

}  // namespace

std::optional<InstalledFont> installed_font_with(char32_t c, bool bold) {
  // One lock for all callers, since they all share the one configuration object.
  static std::mutex lock;
  std::lock_guard guard(lock);
  FcConfig* config = font_config();
  if (config == nullptr) return std::nullopt;

  std::unique_ptr<FcPattern, PatternDone> pattern(made(FcPatternCreate()));
  std::unique_ptr<FcCharSet, CharSetDone> wanted(made(FcCharSetCreate()));
  if (!FcCharSetAddChar(wanted.get(), c) ||
      !FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif")) ||
      !FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR) ||
      !FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get()) ||
      !FcConfigSubstitute(config, pattern.get(), FcMatchPattern)) {
    throw std::bad_alloc();
  }
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  // With trim off (FcFalse) the list keeps every font in rank order rather than only those that
  // add coverage, so the loop can apply its own tests to each.
  std::unique_ptr<FcFontSet, FontSetDone> fonts(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
  if (fonts == nullptr) return std::nullopt;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcChar8* file = nullptr;
    int index = 0;
    if (!has_char(font, c) || !embeddable(font) || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
      continue;
    }
    // A face with no index is taken as the first face of its file.
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    return InstalledFont{std::filesystem::path(reinterpret_cast<const char*>(file)), index};
  }
  return std::nullopt;
}

}  // namespace zr::platform
