#pragma once
// For tests only: stands in for the system at the steps of an atomic file
// whose failures a test cannot bring about otherwise (a file system without
// unnamed files, a flush, a close or a rename that fails). The program never
// sets it.
#include <cstdint>
#include <functional>

namespace zr::platform::atomic_file_seam {

enum class Step : std::uint8_t {
  UnnamedFile,  // opening the unnamed temporary file
  Flush,        // flushing the content to stable storage
  Name,         // giving the unnamed file its temporary name
  Close,        // closing the temporary file
  Rename,       // moving the temporary file over the target
};

// Called before each step: an error number other than 0 makes the step fail
// with it, as if the system had said so (a closed file is closed all the
// same); 0 lets the step go on. The hook may also wait or act meanwhile. An empty hook leaves every step to the system.
using Hook = std::function<int(Step)>;
void set_hook(Hook hook);

}  // namespace zr::platform::atomic_file_seam
