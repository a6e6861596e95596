#include "app/output_view.h"

#include "config/config.h"
#include "privacy/anonymize.h"

namespace zr::app {

std::shared_ptr<const Tree> output_vault(const CommandContext& ctx) {
  if (!config::anonymizes_living(ctx.settings())) return privacy::anonymize_living_persons(ctx.tree, false, 0);
  return privacy::anonymize_living_persons(ctx.tree, true, ctx.current_year());
}

}  // namespace zr::app
