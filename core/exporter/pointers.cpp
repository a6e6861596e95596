#include "exporter/pointers.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

namespace zr::exporter {
namespace {

constexpr std::size_t kMaxPointerName = 20;

bool is_pointer_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Identities of one kind of record that need a pointer of their own.
struct Unfit {
  char letter;
  std::vector<const std::string*> ids;
};

template <class Map>
void gather(const Map& records, Unfit& unfit, std::unordered_set<std::string_view>& kept, auto written) {
  for (const auto& [id, record] : records) {
    if (!written(record)) continue;
    if (is_valid_pointer(id)) {
      kept.insert(id);
    } else {
      unfit.ids.push_back(&id);
    }
  }
}

}  // namespace

bool is_valid_pointer(std::string_view id) {
  if (id.size() < 3 || id.size() > kMaxPointerName + 2 || id.front() != '@' || id.back() != '@') return false;
  return std::ranges::all_of(id.substr(1, id.size() - 2), is_pointer_char);
}

Pointers::Pointers(const Tree& tree) {
  std::unordered_set<std::string_view> kept;
  Unfit persons{'I', {}};
  Unfit families{'F', {}};
  Unfit sources{'S', {}};
  gather(tree.persons, persons, kept, [](const Person& p) { return !p.research; });
  gather(tree.families, families, kept, [](const Family&) { return true; });
  gather(tree.sources, sources, kept, [](const Source&) { return true; });

  for (Unfit* unfit : {&persons, &families, &sources}) {
    std::ranges::sort(unfit->ids, [](const std::string* a, const std::string* b) { return *a < *b; });
    std::size_t number = 0;
    for (const std::string* id : unfit->ids) {
      std::string made;
      do {
        made = fmt::format("@{}{}@", unfit->letter, ++number);
      } while (kept.contains(made));
      remapped_.emplace(*id, std::move(made));
    }
  }

  sources_.reserve(tree.sources.size());
  for (const auto& [id, source] : tree.sources) {
    // A citation names a source by what stands between the at-signs.
    if (id.size() < 2 || id.front() != '@' || id.back() != '@') continue;
    sources_.emplace(std::string_view(id).substr(1, id.size() - 2), &of(id));
  }
}

const std::string* Pointers::source(std::string_view cited) const {
  auto it = sources_.find(cited);
  return it == sources_.end() ? nullptr : it->second;
}

}  // namespace zr::exporter
