// Writes a synthetic vault: gen_vault <folder> [persons] [gazetteer places]
#include <cstdio>
#include <cstdlib>

#include "vault_gen.h"

int main(int argc, char** argv) {
  // The folder argument is required; omitted counts keep the VaultShape defaults.
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_vault <folder> [persons] [gazetteer places]\n");
    return 1;
  }
  zr::bench::VaultShape shape;
  // strtoull reads base 10 and gives 0 for text that is not a number.
  if (argc > 2) shape.persons = std::strtoull(argv[2], nullptr, 10);
  if (argc > 3) shape.gazetteer_places = std::strtoull(argv[3], nullptr, 10);
  zr::bench::generate_vault(argv[1], shape);
  std::printf("wrote %llu persons into %s\n", static_cast<unsigned long long>(shape.persons), argv[1]);
  return 0;
}
