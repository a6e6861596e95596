#pragma once
// The loaded vault. The vault loader builds it; afterwards it is shared read-only.
#include <string>
#include <unordered_map>

#include "model/model.h"

namespace zr {

struct Tree {
  std::unordered_map<std::string, Person> persons;
};

}  // namespace zr
