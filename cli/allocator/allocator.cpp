// The program's allocator (mimalloc): its settings, and the allocation
// functions of the language over it.
#include <cstddef>
#include <cstdlib>
#include <new>

#include <mimalloc.h>

namespace {

// Large (2 MiB) pages where the system grants them, taken from the first
// segment of every thread on: loading a large vault touches some hundreds of
// megabytes, and on a virtual machine each 4 KiB fault costs some
// microseconds (100,000 persons: 85,000 faults, a third of the load on one
// core). Segments committed whole when taken, as huge pages, bring that to
// 10,000-19,000 (one core 4.13 s to 3.48 s; two 2.21 s to 1.86 s; eight
// 1.13 s to 0.67 s). The price is the part of each thread's last pages that
// holds nothing yet: 2 % more peak memory on one core, 12 % on eight.
// Freed spans are decommitted at once, not after a delay: what one worker
// frees between the phases of a load is otherwise still resident while the
// others take fresh memory. Set before main, ahead of the allocations of the
// load.
const bool large_pages = [] {
  mi_option_enable(mi_option_large_os_pages);
  mi_option_enable(mi_option_eager_commit);
  mi_option_set(mi_option_eager_commit_delay, 0);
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
