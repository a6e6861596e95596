#pragma once
// A descriptor closed when it goes out of scope, for the platform layer's
// own use: a close whose result matters is made before, by hand.
#include <unistd.h>

namespace zr::platform {

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) (void)::close(fd);
  }
};

}  // namespace zr::platform
