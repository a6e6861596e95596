#pragma once
// The identity of a file the system described: for the platform layer's own files.
#include <sys/stat.h>
#include <cstdint>

#include "platform/platform.h"

namespace zr::platform {

inline FileId id_of(const struct stat& st) {
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace zr::platform
