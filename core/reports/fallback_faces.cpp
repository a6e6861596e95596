#include "reports/fallback_faces.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/installed_fonts.h"
#include "platform/platform.h"
#include "text/utf8.h"

namespace zr::reports {
namespace {

// Every installed face opened in this run, and what each character was found
// in. FreeType faces serve one thread at a time, so every use of them here
// holds the lock.
class Registry {
 public:
  Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;
  ~Registry() {
    for (auto& [font, face] : opened_) {
      if (face) close_report_face(face->face);
    }
  }

  const FallbackFace* face_for(char32_t c, bool bold) {
    std::lock_guard guard(lock_);
    const std::uint64_t key = (std::uint64_t{c} << 1) | (bold ? 1 : 0);
    if (auto it = found_.find(key); it != found_.end()) return it->second;
    // A face met before usually has the next character too: a Japanese
    // tree asks the system once.
    const FallbackFace* chosen = nullptr;
    for (const FallbackFace* face : by_weight_[bold]) {
      if (FT_Get_Char_Index(face->face, c) != 0) {
        chosen = face;
        break;
      }
    }
    if (chosen == nullptr) chosen = find_installed(c, bold);
    found_.emplace(key, chosen);
    return chosen;
  }

  double advance_em(const FallbackFace& face, char32_t c) {
    std::lock_guard guard(lock_);
    FT_Fixed units = 0;
    if (FT_Get_Advance(face.face, FT_Get_Char_Index(face.face, c), FT_LOAD_NO_SCALE, &units) != 0) return 0;
    return static_cast<double>(units) / face.face->units_per_EM;
  }

 private:
  const FallbackFace* find_installed(char32_t c, bool bold) {
    const std::optional<platform::InstalledFont> font = platform::installed_font_with(c, bold);
    if (!font) return nullptr;
    const FallbackFace* face = open(*font);
    // The configuration's list of characters may promise more than the face's own map holds.
    if (face == nullptr || FT_Get_Char_Index(face->face, c) == 0) return nullptr;
    std::vector<const FallbackFace*>& faces = by_weight_[bold];
    if (std::ranges::find(faces, face) == faces.end()) faces.push_back(face);
    return face;
  }

  // The face of the font, opened once; null when the file cannot be read or parsed.
  const FallbackFace* open(const platform::InstalledFont& font) {
    const std::pair<std::string, int> key{font.file.string(), font.index};
    auto [at, added] = opened_.try_emplace(key);
    if (!added) return at->second.get();
    std::shared_ptr<const std::string>& bytes = files_[key.first];
    if (bytes == nullptr) {
      auto read = platform::read_file(font.file);
      if (!read) return nullptr;
      bytes = std::make_shared<const std::string>(std::move(*read));
    }
    FT_Face face = open_memory_face(*bytes, font.index);
    if (face == nullptr) return nullptr;
    at->second = std::make_unique<FallbackFace>(FallbackFace{bytes, font.index, face});
    return at->second.get();
  }

  std::mutex lock_;
  std::map<std::pair<std::string, int>, std::unique_ptr<FallbackFace>> opened_;
  std::map<std::string, std::shared_ptr<const std::string>> files_;
  std::array<std::vector<const FallbackFace*>, 2> by_weight_;  // regular, bold: in the order found
  std::unordered_map<std::uint64_t, const FallbackFace*> found_;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

const FallbackFace* fallback_face_for(char32_t c, Face face) { return registry().face_for(c, face == Face::Bold); }

double fallback_advance_em(const FallbackFace& fallback, char32_t c) { return registry().advance_em(fallback, c); }

std::vector<FacePiece> split_by_face(std::string_view text, FT_Face own, Face face) {
  std::vector<FacePiece> pieces;
  std::size_t start = 0;
  const FallbackFace* current = nullptr;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    const char32_t c = text::utf8::decode(text, i, len);
    // Both report faces have every printable ASCII character.
    const bool own_has = c < 0x80 || c == text::utf8::kInvalid || FT_Get_Char_Index(own, c) != 0;
    const FallbackFace* set_in = own_has ? nullptr : fallback_face_for(c, face);
    if (set_in != current && i > start) {
      pieces.push_back({text.substr(start, i - start), current});
      start = i;
    }
    current = set_in;
    i += len;
  }
  pieces.push_back({text.substr(start), current});
  return pieces;
}

}  // namespace zr::reports
