#pragma once
// The floor of loading a vault: walking it, reading every note and running
// libyaml over every front matter, with nothing kept. No loader can do less;
// the load benchmarks measure against it.
#include <yaml.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <tbb/parallel_for.h>

#include "markdown/note_text.h"
#include "platform/platform.h"
#include "vault/walk.h"

namespace zr::bench {

// Events of one front matter through libyaml; false on a parse error.
inline bool parse_events(std::string_view text) {
  yaml_parser_t parser;
  yaml_parser_initialize(&parser);
  yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  bool ok = true;
  for (;;) {
    yaml_event_t event;
    if (!yaml_parser_parse(&parser, &event)) {
      ok = false;
      break;
    }
    bool end = event.type == YAML_STREAM_END_EVENT;
    yaml_event_delete(&event);
    if (end) break;
  }
  yaml_parser_delete(&parser);
  return ok;
}

// Walks the vault, reads every note on the thread pool and parses its front
// matter; the number of front matters that parsed.
inline std::size_t load_floor(const std::filesystem::path& root) {
  std::vector<std::string> paths;
  (void)vault::walk_markdown_files(root, vault::WalkMode::Strict, paths);
  std::atomic<std::size_t> parsed{0};
  tbb::parallel_for(std::size_t{0}, paths.size(), [&](std::size_t i) {
    auto text = platform::read_file(paths[i]);
    if (!text) return;
    auto front = markdown::split_front_matter(*text);
    if (front && parse_events(*front)) parsed.fetch_add(1, std::memory_order_relaxed);
  });
  return parsed.load();
}

}  // namespace zr::bench
