// libFuzzer target: a text through the strict JSON reader both as places.json
// (parsed into the gazetteer) and as a downloaded map file (checked as it
// streams by), with the two readings held to each other.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "places/json.h"
#include "places/places_json.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// The number of arrays and objects around the innermost one, walked without recursion.
int depth_of(const zr::places::JsonValue& root) {
  using Kind = zr::places::JsonValue::Kind;
  int deepest = 0;
  std::vector<std::pair<const zr::places::JsonValue*, int>> todo{{&root, 1}};
  while (!todo.empty()) {
    auto [value, depth] = todo.back();
    todo.pop_back();
    if (value->kind != Kind::Array && value->kind != Kind::Object) continue;
    deepest = std::max(deepest, depth);
    for (const auto& item : value->items) todo.emplace_back(&item, depth + 1);
    for (const auto& member : value->members) todo.emplace_back(&member.value, depth + 1);
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // The streaming check of the map packs accepts exactly what the parser
  // accepts, and refuses with the same message.
  auto parsed = zr::places::parse_json(text);
  auto checked = zr::places::check_json(text);
  check(parsed.has_value() == checked.has_value());
  if (!parsed) {
    check(!parsed.error().empty());
    check(parsed.error() == checked.error());
  } else {
    check(depth_of(*parsed) <= zr::places::kJsonDepthLimit);
  }

  // places.json: only a JSON text can be a gazetteer; a refusal says why.
  auto entries = zr::places::read_places_json(text);
  if (entries) {
    check(parsed.has_value());
  } else {
    check(!entries.error().empty());
  }
  return 0;
}
