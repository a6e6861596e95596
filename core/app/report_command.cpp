/*
 * Resolves the person argument of the `report` command and runs the report. The report is looked
 * up by id and the person is resolved against the tree as loaded. Only then is the tree handed to
 * output_vault, so the report renders from the output view. The rendered bytes go to the output
 * file, and the command answers with one summary line.
 */
#include "app/report_command.h"

#include <fmt/format.h>

#include "app/output_file.h"
#include "app/output_view.h"
#include "display/names.h"
#include "reports/report_table.h"
#include "text/console_text.h"

namespace zr::app {

std::expected<std::string, std::string> resolve_person_argument(const Tree& tree, std::string_view argument) {
  const std::string key(argument);
  // An exact identity match wins before any name is compared, so a person whose display name
  // happens to equal another person's identity cannot shadow it.
  if (tree.persons.contains(key)) return key;
  const std::string* found = nullptr;
  for (const auto& [id, person] : tree.persons) {
    // Every person is scanned, not just up to the first hit, so that a second person with the same
    // display name in the current name style is caught.
    if (display::person_display_name(person, display::name_style_flag()) != argument) continue;
    // A second match ends the search at once as ambiguous, however many more would follow.
    if (found != nullptr)
      return std::unexpected(fmt::format("\"{}\" is ambiguous \xE2\x80\x94 use the @xref@", argument));
    found = &id;
  }
  if (found == nullptr) return std::unexpected(fmt::format("no such person: {}", argument));
  return *found;
}

CommandResult run_report(CommandContext& ctx) {
  const std::string& report_id = ctx.args[0];
  const std::string& out = ctx.args[2];
  const reports::ReportDef* report = reports::find_report(report_id);
  if (report == nullptr) return std::unexpected(fmt::format("unknown report id: {} (see usage)", report_id));
  auto person = resolve_person_argument(*ctx.tree, ctx.args[1]);
  if (!person) return std::unexpected(std::move(person.error()));
  // From here ctx.tree is moved from; the person was resolved before this point, against the tree
  // as loaded.
  std::unique_ptr<const Tree> view = output_vault(std::move(ctx.tree), ctx);
  const std::string bytes = report->render(*view, *person);
  // The view is kept alive until the process exits rather than destroyed at the end of this
  // function.
  keep_until_exit(std::move(view));
  // An empty rendering is an error, and in that case no output file is written.
  if (bytes.empty()) return std::unexpected(fmt::format("nothing to render for {}", *person));
  if (auto written = write_output_file(ctx, out, bytes); !written) return std::unexpected(std::move(written.error()));
  // The output path and the person are shown through ConsoleText because both come from arguments
  // or notes.
  return CommandOutput{.status = 0,
                       .text = fmt::format("wrote {} ({} for {})\n", text::ConsoleText(out).view(), report->id,
                                           text::ConsoleText(*person).view())};
}

}  // namespace zr::app
