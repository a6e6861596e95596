#include "app/run.h"

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "app/commands.h"
#include "app/fault_exit.h"
#include "app/install_maps.h"
#include "app/place_index_prefetch.h"
#include "app/run_state.h"
#include "app/usage.h"
#include "calendar/custom.h"
#include "config/product_identity.h"
#include "dates/dates.h"
#include "platform/open_folder.h"
#include "quality/thresholds.h"
#include "text/console_text.h"
#include "text/utf8.h"
#include "vault/loader.h"

namespace zr::app {
namespace {

constexpr int kExitError = 1;

// Says how the run ended, once its work is done: the command's lines, or
// the error with the usage text.
int finish(Console& console, const CommandResult& result) {
  settle_run();
  if (!result) {
    print_error_and_usage(console, result.error());
    return kExitError;
  }
  console.out(result->text);
  return result->status;
}

int fail(Console& console, std::string message) { return finish(console, std::unexpected(std::move(message))); }

// A missing, unreadable or invalid calendar.toml leaves the process without
// a custom calendar and says nothing.
void install_vault_calendar(const platform::OpenFolder& vault) {
  auto loaded = calendar::load_custom_calendar(vault);
  calendar::install_custom_calendar(loaded ? std::move(*loaded) : std::nullopt);
}

}  // namespace

void register_process_values() {
  register_product_identity({"wendmark-family", "Wendmark Family", "0.11.0"});
  dates::set_year_of_date_hook(&dates::year_of_date);
  quality::register_validation_thresholds(quality::ValidationThresholds{});
}

int run_cli(std::span<const char* const> raw_args, Console& console) {
  register_process_values();

  std::vector<std::string> args;
  args.reserve(raw_args.size());
  for (const char* raw : raw_args) {
    std::string arg(raw);
    // An argument is a text; bytes that are not UTF-8 cannot be taken as one.
    if (!text::utf8::is_valid(arg)) return fail(console, "an argument is not valid UTF-8 text");
    args.push_back(std::move(arg));
  }

  // Needs no vault; further arguments are not looked at.
  if (!args.empty() && args[0] == "install-maps") return finish(console, run_install_maps());
  if (args.size() < 2) return fail(console, "missing <vault> <command>");
  const std::string& vault = args[0];
  // Held from here on: nothing looks at the vault's path again, so a rename
  // or a swapped link meanwhile cannot send a read or a write elsewhere.
  // Links followed; a path that cannot be opened counts as missing.
  const auto held = platform::OpenFolder::open(vault);
  if (!held) return fail(console, fmt::format("vault not found: {}", vault));

  install_vault_calendar(*held);

  const std::string& word = args[1];
  const auto rest = std::span<const std::string>(args).subspan(2);
  // Looked up first so that the load keeps only what the command reads; an
  // unknown command is still reported after the load, as a load error
  // comes first.
  const CommandDef* command = find_command(word, rest.size());
  vault::LoadOptions options;
  options.note_bodies = command == nullptr || command->reads_note_bodies;
  std::optional<PlaceIndexPrefetch> place_index;
  if (command != nullptr && command->reads_place_index) place_index.emplace(*held, vault);
  auto loaded = vault::load_vault(*held, vault, options);
  if (!loaded) return fail(console, vault::describe_load_error(loaded.error()));
  std::vector<notes::PlaceNote> place_notes = std::move(loaded->place_notes);
  std::vector<platform::FileId> note_files = std::move(loaded->note_files);
  std::vector<platform::FileId> vault_folders = std::move(loaded->folders);
  // Handed over whole, so the output view can be made in place (see output_vault).
  auto tree = std::make_unique<Tree>(std::move(loaded->tree));
  console.err(fmt::format("vault: {} ({} persons, {} families, {} sources)\n", text::ConsoleText(vault).view(),
                          tree->persons.size(), tree->families.size(), tree->sources.size()));

  if (command == nullptr) return fail(console, fmt::format("unknown or malformed command: {}", word));
  CommandContext ctx{.tree = std::move(tree),
                     .vault = vault,
                     .vault_folder = *held,
                     .place_notes = place_notes,
                     .args = rest,
                     .note_files = note_files,
                     .vault_folders = vault_folders,
                     .place_index = place_index ? &*place_index : nullptr};
  const CommandResult result = command->handler(ctx);
  keep_until_exit(std::move(ctx.tree));
  return finish(console, result);
}

int run_program(int argc, const char* const* argv, Console& console) {
  try {
    const std::span<const char* const> all(argv, static_cast<std::size_t>(argc));
    return run_cli(all.empty() ? all : all.subspan(1), console);
  } catch (const std::bad_alloc&) {
    exit_with_fault(console, "out of memory");
  } catch (const std::exception& fault) {
    exit_with_fault(console, fault.what());
  } catch (...) {
    // Not every library throws standard exceptions.
    exit_with_fault(console, "unexpected fault");
  }
}

}  // namespace zr::app
