#pragma once
// The names of the named temporary files open now, kept where the ends of a
// process that run no destructors (an ending signal, an internal fault)
// still find them and remove the files. Lock-free and async-signal-safe:
// any thread may end the process at any moment.
#include <string_view>

namespace zr::platform::temporary_names {

// Records the temporary file `name` in the open folder `folder`, which stays
// open until the name is forgotten. The slot to forget it by; -1 when every
// slot is taken or the name does not fit, and the file goes without the
// clean-up.
int remember(int folder, std::string_view name) noexcept;
void forget(int slot) noexcept;

// Removes every file recorded now. Async-signal-safe: system calls only.
void remove_all() noexcept;

}  // namespace zr::platform::temporary_names
