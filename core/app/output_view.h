#pragma once
// The output view: what exports and reports are made from. Living persons
// are stubs unless the user's settings turn that off.
#include <memory>

#include "app/commands.h"
#include "model/tree.h"

namespace zr::app {

// Reads the settings afresh; the current year is read only when living
// persons are to be anonymised. Never fails.
std::shared_ptr<const Tree> output_vault(const CommandContext& ctx);

}  // namespace zr::app
