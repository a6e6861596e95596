#pragma once
// The output view: what exports and reports are made from. Living persons
// are stubs unless the user's settings turn that off.
#include <memory>

#include "app/commands.h"
#include "model/tree.h"

namespace zr::app {

// Reads the settings afresh; the current year is read only when living
// persons are to be anonymised. Never fails. When the context holds the
// only share of the loaded tree (the front end hands it over whole), the
// tree itself becomes the view: nothing reads the loaded tree after the view
// is made, and a copy of a large tree costs seconds and hundreds of
// megabytes. The result is the same as from a copy.
std::shared_ptr<const Tree> output_vault(const CommandContext& ctx);

}  // namespace zr::app
