#include "app/export_command.h"

#include <fmt/format.h>
#include <tbb/parallel_invoke.h>

#include "app/output_file.h"
#include "app/output_view.h"
#include "app/place_index_prefetch.h"
#include "exporter/export_context.h"
#include "exporter/exporter_table.h"
#include "places/gazetteer.h"
#include "text/console_text.h"

namespace zr::app {

std::optional<std::string_view> output_extension(std::string_view path) {
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "..") return std::nullopt;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

CommandResult run_export(CommandContext& ctx) {
  const std::string& out_path = ctx.args[0];
  const exporter::ExporterDef& chosen = exporter::choose_exporter(output_extension(out_path));
  // The place index reads none of the tree: it is finished while the view is
  // made (its file has mostly been read during the load already).
  std::unique_ptr<const Tree> view;
  places::Gazetteer gazetteer;
  tbb::parallel_invoke([&] { view = output_vault(std::move(ctx.tree), ctx); },
                       [&] {
                         gazetteer = ctx.place_index != nullptr
                                         ? ctx.place_index->take(ctx.place_notes)
                                         : places::load_gazetteer(ctx.vault_folder, ctx.vault, ctx.place_notes);
                       });
  const exporter::ExportContext context = exporter::build_export_context(*view, gazetteer);
  // The file is written as the exporter makes it, never held whole.
  auto written =
      stream_output_file(ctx, out_path, [&](const OutputText& put) { chosen.export_fn(*view, context, put); });
  keep_until_exit(std::move(view));
  if (!written) return std::unexpected(std::move(written.error()));
  return CommandOutput{.status = 0,
                       .text = fmt::format("exported {} ({})\n", text::ConsoleText(out_path).view(), chosen.id)};
}

}  // namespace zr::app
