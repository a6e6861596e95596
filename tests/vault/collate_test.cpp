#include "vault/collate.h"

#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace zr::vault {
namespace {

// One rule for every kind: a note named after its identity that lies
// elsewhere than its kind folder's expected path, and in no folder the walk
// skips, is recorded; any other note clears its identity's entry.
TEST(VaultRelocatedNotes, RecordsNotesNamedAfterTheirIdentityElsewhere) {
  struct Case {
    std::string_view folder;
    std::string identity;
    std::string_view stem;
    std::string path;
    bool recorded;
  };
  const Case cases[] = {
      {kPersonsFolder, "@I1@", "I1", "Persons/I1.md", false},
      {kPersonsFolder, "@I1@", "I1", "Persons/Old/I1.md", true},
      {kPersonsFolder, "@I1@", "I1", "persons/I1.md", true},
      {kPersonsFolder, "@I1@", "I1", "I1.md", true},
      {kPersonsFolder, "@I12@", "I12", "Persons-/I12.md", true},
      {kPersonsFolder, "@I1@", "I1", "Sources/I1.md", true},
      {kPersonsFolder, "@I1@", "I1", ".trash/I1.md", false},
      {kPersonsFolder, "@I1@", "I1", "Archive/graph/I1.md", false},
      {kPersonsFolder, "@I1@", "John", "Archive/John.md", false},
      {kSourcesFolder, "@S3@", "S3", "Sources/S3.md", false},
      {kSourcesFolder, "@S3@", "S3", "Persons/S3.md", true},
      {kResearchFolder, "Q3", "Q3", "Research/Q3.md", false},
      {kResearchFolder, "Q3", "Q3", "Research/Old/Q3.md", true},
  };
  for (const Case& c : cases) {
    IdMap<std::string> relocated{{c.identity, "Earlier/" + std::string(c.stem) + ".md"}};
    record_relocated_note(relocated, c.folder, c.identity, c.stem, c.path);
    const auto entry = relocated.find(c.identity);
    const std::optional<std::string> got =
        entry == relocated.end() ? std::nullopt : std::optional<std::string>(entry->second);
    EXPECT_EQ(got, c.recorded ? std::optional<std::string>(c.path) : std::nullopt) << c.folder << " " << c.path;
  }
}

}  // namespace
}  // namespace zr::vault
