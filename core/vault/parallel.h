#pragma once
// Work over every record of a map, spread over the thread pool; each record
// is handled on its own, so the result does not depend on the order.
#include "platform/map_walk.h"

namespace zr::vault {

template <class Map, class F>
void for_each_record(Map& map, F&& f) {
  platform::for_each_map_entry(map, [&](const auto&, auto& value) { f(value); });
}

}  // namespace zr::vault
