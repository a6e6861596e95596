#pragma once
// The output view: what exports and reports are made from. Living persons
// are stubs unless the user's settings turn that off.
#include <memory>

#include "app/command_context.h"
#include "model/tree.h"

namespace zr::app {

// Takes over the loaded tree and makes it the view, in place: a copy of a
// large tree would cost seconds and hundreds of megabytes. Reads the
// settings of `ctx` afresh; the current year is read only when living
// persons are to be anonymised. Never fails.
std::unique_ptr<const Tree> output_vault(std::unique_ptr<Tree> loaded, const CommandContext& ctx);

}  // namespace zr::app
