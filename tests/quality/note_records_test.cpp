/*
 * Tests the checks over note records: identities declared by more than one note, and notes that
 * could not be read.
 */
#include "quality/note_records.h"

#include <gtest/gtest.h>

#include "quality/audit_trees.h"

namespace zr::quality {
namespace {

using testing::TreeBuilder;

TEST(QualityNoteRecords, DuplicateIdentities) {
  TreeBuilder b;
  b.person("@I7@");
  // Only @I7@ exists as a person, so only its issue carries a subject. The identities with no
  // record get an empty subject list.
  b.tree.duplicate_identities["@I7@"] = {"Archive/I7.md", "Persons/I7.md"};
  b.tree.duplicate_identities["@S3@"] = {"A/S3.md", "B/S3.md", "Sources/S3.md"};
  b.tree.duplicate_identities["@Q:1/2@"] = {"R/a.md", "R/b.md"};  // the id made safe as a file stem
  EXPECT_EQ(testing::sorted_lines([&](auto& out) { check_duplicate_identities(b.tree, out); }),
            (std::vector<std::string>{
                "duplicate_identity [] Q 1 2: two notes declare this identity (R/a.md, R/b.md) — the app sees only "
                "one of them, and the next save of this record overwrites one of the files",
                "duplicate_identity [] S3: two notes declare this identity (A/S3.md, B/S3.md, Sources/S3.md) — the "
                "app sees only one of them, and the next save of this record overwrites one of the files",
                "duplicate_identity [@I7@] I7: two notes declare this identity (Archive/I7.md, Persons/I7.md) — the "
                "app sees only one of them, and the next save of this record overwrites one of the files"}));
}

TEST(QualityNoteRecords, UnreadableNotesEachRaiseAnError) {
  Tree tree;
  // The line number is optional; a missing one is shown as "?".
  tree.unreadable_notes = {{"Persons/b.md", 3, "bad"}, {"Persons/a.md", std::nullopt, "bad"}};
  std::vector<Issue> issues;
  check_unreadable_notes(tree, issues);
  // `lines` keeps the raised order, which follows `unreadable_notes`; the leading "!" marks the
  // error level.
  EXPECT_EQ(testing::lines(issues),
            (std::vector<std::string>{
                "!unreadable_note [] Persons/b.md (line 3): this note cannot be read, so its record is missing from "
                "the archive — the file itself is untouched. Reason: bad",
                "!unreadable_note [] Persons/a.md (line ?): this note cannot be read, so its record is missing from "
                "the archive — the file itself is untouched. Reason: bad"}));
  // These issues have the same code and no subjects, so the sort falls through to the message,
  // which starts with the path.
  sort_issues(issues);
  EXPECT_EQ(issues[0].message.substr(0, 12), "Persons/a.md");  // by message, so by path
}

}  // namespace
}  // namespace zr::quality
