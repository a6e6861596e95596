// The program's allocator (mimalloc): its settings, and the allocation
// functions of the language over it.
#include <cstddef>
#include <cstdlib>
#include <new>

#include <mimalloc.h>

namespace {

// Large (2 MiB) pages where the system grants them: loading a large vault
// touches some hundreds of megabytes, and faulting them in 4 KiB pages cost
// a fifth of the load on one core (100,000 persons: 5.89 s to 4.51 s; on
// eight cores 1.77 s to 1.44 s) for a few percent more peak memory. Set before
// main, ahead of the allocations of the load.
// Segments are committed as they fill rather than whole when taken: each
// worker thread holds segments of its own, and on eight cores the parts they
// never reached still counted (100,000 persons, peak 3296-3340 to 3186-3224
// bytes a person; one core 3085-3094 to 3052-3063; time within noise).
// Freed spans are decommitted at once, not after a delay: what one worker
// frees between the phases of a load is otherwise still resident while the
// others take fresh memory (eight cores 3020-3059 to 2954-2972 bytes a
// person, one core 2947 to 2934; time within noise).
const bool large_pages = [] {
  mi_option_enable(mi_option_large_os_pages);
  mi_option_disable(mi_option_eager_commit);
  mi_option_set(mi_option_decommit_delay, 0);
  return true;
}();

// mimalloc's own `operator new` ends the process when memory runs out. The
// throwing forms below throw std::bad_alloc instead, as the language's own
// do, so the program reports it as any other fault. Memory still comes from,
// and goes back to, mimalloc: `malloc` and `free` are its own, and so is
// every `operator delete`.

void* allocate(std::size_t size, std::size_t alignment) {
  if (size == 0) size = 1;
  for (;;) {
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
      p = std::malloc(size);
    } else if (::posix_memalign(&p, alignment, size) != 0) {
      p = nullptr;
    }
    if (p) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size, 0); }
void* operator new[](std::size_t size) { return allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocate(size, static_cast<std::size_t>(alignment));
}
