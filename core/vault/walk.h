#pragma once
// Finding the notes of a folder tree, their order, and their paths as text.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/tree.h"
#include "platform/open_folder.h"
#include "platform/platform.h"

namespace zr::vault {

// Strict: the first I/O error ends the walk. Lenient: errors inside the tree
// are dropped; only a failure to list the starting folder comes back.
enum class WalkMode { Strict, Lenient };

// Appends every Markdown note (extension exactly "md") below `folder`, in
// listing order. Links are followed; folders named "queries", "graph" or
// starting with "." are not entered, nor is a folder already being walked.
std::expected<void, platform::OsError> walk_markdown_files(const std::filesystem::path& folder, WalkMode mode,
                                                           std::vector<std::filesystem::path>& out);
// The order of the notes a walk yields: as the folders list them, or in
// path order (see path_order_less), as sorting them would give.
enum class WalkOrder { Listing, Path };
// The same with the paths as text (cheaper by far for a large vault).
// `folders`, when given, receives the identity of every folder the walk
// enters, `folder` first, and of every folder it passes over by its name.
std::expected<void, platform::OsError> walk_markdown_files(const std::filesystem::path& folder, WalkMode mode,
                                                           std::vector<std::string>& out,
                                                           WalkOrder order = WalkOrder::Listing,
                                                           std::vector<platform::FileId>* folders = nullptr);
// The same for the folder `root` held open, whose path as written is
// `folder`: the paths are made from `folder`, the folders are reached from
// `root` (see path_below_root).
std::expected<void, platform::OsError> walk_markdown_files(const platform::OpenFolder& root,
                                                           const std::filesystem::path& folder, WalkMode mode,
                                                           std::vector<std::string>& out,
                                                           WalkOrder order = WalkOrder::Listing,
                                                           std::vector<platform::FileId>* folders = nullptr);
// A folder the walk does not enter: named "queries" or "graph", or starting
// with ".".
bool is_skipped_folder_name(std::string_view name);

// The folder of the vault a note lies in, by the first part of its path
// below the root: the kind folders hold the source, research and place notes.
enum class NoteFolder : std::uint8_t { Other, Sources, Research, Places };
// `note` is a path that a walk of `root` yielded.
NoteFolder note_folder_of(const std::filesystem::path& root, std::string_view note);

// The part of `path`, which a walk of `root` yielded, below `root`: the
// path that reaches it from the root held open. It points into `path`.
const char* path_below_root(const std::filesystem::path& root, const std::string& path);

// The notes below `folder` in path order; a missing folder gives none.
std::vector<std::filesystem::path> list_markdown_files(const std::filesystem::path& folder);

// Path order: part by part, each part by its bytes, a shorter part first.
bool path_order_less(std::string_view a, std::string_view b);
void sort_in_path_order(std::vector<std::filesystem::path>& paths);

// The parts of `path` below `root` joined by "/"; none when it is not below.
std::optional<std::string> note_relative_path(const std::filesystem::path& root, const std::filesystem::path& path);

// Whether a file name is a note's, as the walk takes it: a stem and the
// extension exactly "md".
bool is_note_name(std::string_view name);
// The last part of a "/"-separated path (all of it when there is no "/").
std::string_view file_name_of(std::string_view path);
// The file name without its last extension ("Anna.Maria.md" gives
// "Anna.Maria"); empty when there is no name or it is not valid UTF-8.
std::string note_file_stem(std::string_view path);

// A file time as 100 ns ticks since 1601.
ModificationTime to_modification_time(platform::FileTime time);

}  // namespace zr::vault
