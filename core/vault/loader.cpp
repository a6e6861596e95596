#include "vault/loader.h"

#include <fmt/format.h>

#include "vault/counters.h"
#include "vault/walk.h"

namespace zr::vault {

std::string describe_load_error(const LoadError& error) {
  if (const auto* io = std::get_if<IoLoadError>(&error)) return fmt::format("IO error: {}", platform::describe(io->error));
  return fmt::format("YAML error: {}", std::get<YamlLoadError>(error).message);
}

std::expected<Tree, LoadError> load_vault(const std::filesystem::path& vault) {
  std::vector<std::filesystem::path> paths;
  if (auto walked = walk_markdown_files(vault, WalkMode::Strict, paths); !walked) {
    return std::unexpected(IoLoadError{walked.error()});
  }
  sort_in_path_order(paths);
  Tree tree;
  sync_counters(vault, tree);
  return tree;
}

}  // namespace zr::vault
