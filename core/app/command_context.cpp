/*
 * Holds a finished tree until exit, except in sanitizer builds.
 */
#include "app/command_context.h"

namespace zr::app {

void keep_until_exit(std::unique_ptr<const Tree> tree) {
#ifdef ZR_SANITIZE
  tree.reset();
#else
  static_cast<void>(tree.release());
#endif
}

}  // namespace zr::app
