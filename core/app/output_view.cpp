#include "app/output_view.h"

#include "config/config.h"
#include "privacy/anonymize.h"

namespace zr::app {

std::shared_ptr<const Tree> output_vault(const CommandContext& ctx) {
  if (!config::anonymizes_living(ctx.settings())) return privacy::anonymize_living_persons(ctx.tree, false, 0);
  const std::int32_t year = ctx.current_year();
  if (ctx.tree.use_count() == 1 && ctx.tree_is_mutable) {
    // The front end made the tree as a mutable object and handed over its
    // only share; nobody else can see the change.
    Tree& loaded = const_cast<Tree&>(*ctx.tree);
    if (privacy::anyone_living(loaded, year)) privacy::anonymize_in_place(loaded, year);
    return ctx.tree;
  }
  return privacy::anonymize_living_persons(ctx.tree, true, year);
}

}  // namespace zr::app
