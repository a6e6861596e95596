#include "vault/walk.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_sort.h>

#include "text/text.h"
#include "text/utf8.h"

namespace zr::vault {
namespace {

// An entry of a folder to place: a note, or a folder to walk. The first
// bytes of the name as a number, in byte order, decide most comparisons of
// the sort; a large folder's names differ early.
struct Item {
  std::uint64_t head;
  std::string_view name;
  bool folder;

  Item(std::string_view n, bool is_folder) : head(text::byte_order_head(n)), name(n), folder(is_folder) {}
  // Byte order of the names: a name holds no NUL byte, so one that ends
  // within the head has its padding sort first, as a shorter name does.
  friend bool operator<(const Item& a, const Item& b) {
    if (a.head != b.head) return a.head < b.head;
    return a.name.substr(std::min<std::size_t>(8, a.name.size())) <
           b.name.substr(std::min<std::size_t>(8, b.name.size()));
  }
};

// Paths are made as text: a path object per note, with its parsed parts,
// would cost more than the note's record. A large folder's names are sorted,
// and its notes' paths made, on the pool. Folders are opened from the root
// held open, by their path below it, so nothing looks at the root's own
// path again; only one folder besides the root is open at a time.
struct Walker {
  const platform::OpenFolder& root;
  WalkMode mode;
  WalkOrder order;
  std::vector<std::string>& out;
  std::vector<platform::FileId> active;    // folders being walked, for link cycles
  std::vector<platform::FileId>* entered;  // every folder walked or passed over, when asked

  // `folder` is the folder's path as text, `below` its path below the root
  // ("" for the root itself), `own` the folder opened (none for the root).
  std::expected<void, platform::OsError> walk(const std::string& folder, const std::string& below,
                                              std::optional<platform::OpenFolder> own = std::nullopt) {
    const platform::OpenFolder& at = own ? *own : root;
    // Joined as a path joins a name: one separator unless the folder ends with one.
    auto join = [](std::string_view base, std::string_view name) {
      const bool needs_separator = !base.empty() && !base.ends_with('/');
      std::string path;
      path.reserve(base.size() + needs_separator + name.size());
      path.append(base);
      if (needs_separator) path.push_back('/');
      path.append(name);
      return path;
    };
    auto entries = platform::list_dir(at);
    if (!entries) return std::unexpected(entries.error());
    std::vector<Item> items;
    items.reserve(entries->size());
    for (const platform::DirEntry& e : *entries) {
      // Anything but a folder counts as a file, an entry whose kind cannot be read included.
      if (e.kind == platform::EntryKind::Directory) {
        if (!is_skipped_folder_name(text::utf8::lossy(e.name))) {
          items.emplace_back(e.name, true);
        } else if (entered) {
          // Known by identity, never entered: another path to it (a bind
          // mount) still leads into the vault. One that cannot be looked at
          // stays unknown, as it was never read.
          if (auto id = at.target_id(e.name); id && *id) entered->push_back(**id);
        }
      } else if (is_note_name(e.name)) {
        items.emplace_back(e.name, false);
      }
    }
    own.reset();
    // Names in byte order, each folder walked where its name falls: the paths
    // then come in path order (a part that is a prefix of another sorts
    // first, as a shorter name does), with no sort of whole paths. The names
    // are distinct, so any sort gives this order.
    if (order == WalkOrder::Path) tbb::parallel_sort(items.begin(), items.end());
    for (std::size_t i = 0; i < items.size();) {
      if (items[i].folder) {
        if (auto sub = walk_folder(join(folder, items[i].name), join(below, items[i].name)); !sub) return sub;
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < items.size() && !items[end].folder) ++end;
      const std::size_t first = out.size();
      out.resize(first + (end - i));
      tbb::parallel_for(tbb::blocked_range<std::size_t>(i, end, 512), [&](const tbb::blocked_range<std::size_t>& r) {
        for (std::size_t k = r.begin(); k != r.end(); ++k) out[first + (k - i)] = join(folder, items[k].name);
      });
      i = end;
    }
    return {};
  }

  std::expected<void, platform::OsError> walk_folder(const std::string& folder, const std::string& below) {
    auto sub = root.open_from(below);
    if (!sub)
      return mode == WalkMode::Strict ? std::unexpected(std::move(sub).error())
                                      : std::expected<void, platform::OsError>{};
    const platform::FileId id = sub->id();
    if (std::ranges::find(active, id) != active.end()) return {};
    active.push_back(id);
    if (entered) entered->push_back(id);
    auto walked = walk(folder, below, std::move(*sub));
    active.pop_back();
    if (!walked && mode == WalkMode::Strict) return walked;
    return {};
  }
};

std::string_view part_at(std::string_view s, std::size_t& i) {
  while (i < s.size() && s[i] == '/') ++i;
  std::size_t start = i;
  while (i < s.size() && s[i] != '/') ++i;
  return s.substr(start, i - start);
}

// The parts of a path; a leading "/" is a part of its own.
std::vector<std::string_view> parts_of(std::string_view s) {
  std::vector<std::string_view> parts;
  if (s.starts_with('/')) parts.push_back(s.substr(0, 1));
  for (std::size_t i = 0; i < s.size();) {
    std::string_view p = part_at(s, i);
    if (!p.empty()) parts.push_back(p);
  }
  return parts;
}

}  // namespace

std::expected<void, platform::OsError> walk_markdown_files(const platform::OpenFolder& root,
                                                           const std::filesystem::path& folder, WalkMode mode,
                                                           std::vector<std::string>& out, WalkOrder order,
                                                           std::vector<platform::FileId>* folders) {
  if (folder.empty()) return std::unexpected(platform::path_not_found_error());
  Walker w{root, mode, order, out, {root.id()}, folders};
  if (folders) folders->push_back(root.id());
  return w.walk(folder.native(), "");
}

std::expected<void, platform::OsError> walk_markdown_files(const std::filesystem::path& folder, WalkMode mode,
                                                           std::vector<std::string>& out, WalkOrder order,
                                                           std::vector<platform::FileId>* folders) {
  if (folder.empty()) return std::unexpected(platform::path_not_found_error());
  auto root = platform::OpenFolder::open(folder);
  if (!root) return std::unexpected(std::move(root).error());
  return walk_markdown_files(*root, folder, mode, out, order, folders);
}

std::expected<void, platform::OsError> walk_markdown_files(const std::filesystem::path& folder, WalkMode mode,
                                                           std::vector<std::filesystem::path>& out) {
  std::vector<std::string> found;
  auto walked = walk_markdown_files(folder, mode, found);
  out.reserve(out.size() + found.size());
  for (std::string& p : found) out.emplace_back(std::move(p));
  return walked;
}

std::vector<std::filesystem::path> list_markdown_files(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  (void)walk_markdown_files(folder, WalkMode::Lenient, found, WalkOrder::Path);
  return {found.begin(), found.end()};
}

bool is_skipped_folder_name(std::string_view name) {
  return name.starts_with('.') || name == "queries" || name == "graph";
}

const char* path_below_root(const std::filesystem::path& root, const std::string& path) {
  const std::string_view base = root.native();
  const std::size_t skip = base.size() + (base.ends_with('/') ? 0 : 1);
  return path.c_str() + std::min(skip, path.size());
}

NoteFolder note_folder_of(const std::filesystem::path& root, std::string_view note) {
  std::string_view rest = note;
  const std::string_view base = root.native();
  if (!rest.starts_with(base)) return NoteFolder::Other;
  rest.remove_prefix(base.size());
  while (rest.starts_with('/')) rest.remove_prefix(1);
  const std::size_t slash = rest.find('/');
  // A note right below the root lies in no folder.
  if (slash == std::string_view::npos) return NoteFolder::Other;
  const std::string_view first = rest.substr(0, slash);
  if (first == "Sources") return NoteFolder::Sources;
  if (first == "Research") return NoteFolder::Research;
  if (first == "Places") return NoteFolder::Places;
  return NoteFolder::Other;
}

bool path_order_less(std::string_view a, std::string_view b) {
  // Equal leading bytes make equal parts: start at the part where they differ.
  std::size_t k = static_cast<std::size_t>(std::ranges::mismatch(a, b).in1 - a.begin());
  while (k > 0 && a[k - 1] != '/') --k;
  std::size_t i = k, j = k;
  for (;;) {
    std::string_view pa = part_at(a, i);
    std::string_view pb = part_at(b, j);
    if (pa.empty() || pb.empty()) return pa.empty() && !pb.empty();
    if (pa != pb) return pa < pb;  // char_traits<char> compares as unsigned bytes
  }
}

void sort_in_path_order(std::vector<std::filesystem::path>& paths) {
  // On the pool: a vault's paths are many, and nothing else runs meanwhile.
  // Paths are distinct, so the order is the same as a sequential sort's.
  tbb::parallel_sort(paths.begin(), paths.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
    return path_order_less(a.native(), b.native());
  });
}

std::optional<std::string> note_relative_path(const std::filesystem::path& root, const std::filesystem::path& path) {
  // The walk's paths are the root, a '/' and single-slashed valid parts:
  // then the rest is the answer as it stands.
  const std::string_view base = root.native();
  const std::string_view full = path.native();
  if (!base.empty() && full.size() > base.size() + 1 && full.starts_with(base) && full[base.size()] == '/') {
    const std::string_view rest = full.substr(base.size() + 1);
    if (rest.front() != '/' && rest.back() != '/' && rest.find("//") == std::string_view::npos &&
        text::utf8::is_valid(rest)) {
      return std::string(rest);
    }
  }
  auto rp = parts_of(root.native());
  auto pp = parts_of(path.native());
  if (pp.size() < rp.size() || !std::equal(rp.begin(), rp.end(), pp.begin())) return std::nullopt;
  std::string out;
  for (std::size_t k = rp.size(); k < pp.size(); ++k) {
    if (k > rp.size()) out.push_back('/');
    out += text::utf8::lossy(pp[k]);
  }
  return out;
}

bool is_note_name(std::string_view name) {
  if (name == "..") return false;
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  return name.substr(dot + 1) == "md";
}

std::string_view file_name_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string note_file_stem(std::string_view path) {
  const std::string_view name = file_name_of(path);
  std::string_view stem = name;
  if (name != "..") {
    std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot != 0) stem = name.substr(0, dot);
  }
  if (!text::utf8::is_valid(stem)) return {};
  return std::string(stem);
}

ModificationTime to_modification_time(platform::FileTime time) {
  // Unix time in 100 ns ticks, moved to the 1601 epoch.
  constexpr std::int64_t kEpochOffset = 116444736000000000;
  auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
      time.time_since_epoch());
  return ticks.count() + kEpochOffset;
}

}  // namespace zr::vault
