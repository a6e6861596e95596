// The floor of loading as a whole process, to run beside the real program:
// load_floor <vault>. Prints the number of front matters parsed.
#include <cstdio>

#include "load_floor.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: load_floor <vault>\n");
    return 1;
  }
  std::printf("%zu front matters\n", zr::bench::load_floor(argv[1]));
  return 0;
}
