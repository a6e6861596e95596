#pragma once
// Sets the atomic file's test seam for as long as it lives, so a test that
// makes a step fail leaves the seam empty for the next.
#include <utility>

#include "platform/atomic_file_seam.h"

namespace zr::testing {

class SeamHook {
 public:
  explicit SeamHook(platform::atomic_file_seam::Hook hook) { platform::atomic_file_seam::set_hook(std::move(hook)); }
  ~SeamHook() { platform::atomic_file_seam::set_hook({}); }
  SeamHook(const SeamHook&) = delete;
  SeamHook& operator=(const SeamHook&) = delete;
};

}  // namespace zr::testing
