/*
 * Turns the loader's records of troubled notes into issues, one per duplicated identity and one
 * per unreadable note, in the order of the tree's containers.
 */
#include "quality/note_records.h"

#include <string>

#include "quality/record_access.h"
#include "vault/names.h"

namespace zr::quality {

void check_duplicate_identities(const Tree& tree, std::vector<Issue>& issues) {
  for (const auto& [id, paths] : tree.duplicate_identities) {
    std::vector<std::string> subjects;
    // Only a person's identity becomes a subject; an identity held by another kind of record
    // yields an issue with none.
    if (tree.persons.contains(id)) subjects.push_back(id);
    issues.push_back(make_issue(IssueCode::DuplicateIdentity, std::move(subjects),
                                {{"id", vault::note_file_stem_for_id(id)}, {"paths", join_texts(paths, ", ")}}));
  }
}

void check_unreadable_notes(const Tree& tree, std::vector<Issue>& issues) {
  for (const UnreadableNote& note : tree.unreadable_notes) {
    const std::string line = note.line ? std::to_string(*note.line) : "?";
    issues.push_back(
        make_issue(IssueCode::UnreadableNote, {}, {{"path", note.path}, {"line", line}, {"reason", note.reason}}));
  }
}

}  // namespace zr::quality
