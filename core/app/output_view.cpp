/*
 * Makes the output view from the loaded tree in place, stubbing living persons when the settings
 * ask for it.
 */
#include "app/output_view.h"

#include "config/config.h"
#include "privacy/anonymize.h"

namespace zr::app {

std::unique_ptr<const Tree> output_vault(std::unique_ptr<Tree> loaded, const CommandContext& ctx) {
  if (!config::anonymizes_living(ctx.settings())) return loaded;
  const std::int32_t year = ctx.current_year();
  // The pass over the tree runs only when someone counts as living in that year.
  if (privacy::anyone_living(*loaded, year)) privacy::anonymize_in_place(*loaded, year);
  return loaded;
}

}  // namespace zr::app
