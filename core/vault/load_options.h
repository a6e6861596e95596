#pragma once
// What a load keeps beyond what every command reads, and who hears how long
// its steps take.
#include <chrono>
#include <functional>
#include <string_view>

namespace zr::vault {

// Told, as each step of a load ends, the step's name (that of the function
// it runs) and wall time. The steps run one after another.
using StepTimeSink = std::function<void(std::string_view step, std::chrono::steady_clock::duration took)>;

struct LoadOptions {
  // The notes' bodies (the text after the front matter). Only the commands
  // that print them need them; on a large tree they can weigh more than
  // all the records.
  bool note_bodies = true;
  // For the benchmarks; the program passes none.
  const StepTimeSink* step_times = nullptr;
};

}  // namespace zr::vault
