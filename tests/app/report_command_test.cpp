// The `report` command's handler: the report table lookup, the person
// argument, the output view and the written file.
#include "app/report_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/console.h"
#include "support/held_folder.h"
#include "support/seam_hook.h"
#include "support/temp_dir.h"

namespace zr::app {
namespace {

// A person with a display name and, only when a date is given, a birth event carrying that date.
Person person(std::string id, std::string name, std::optional<std::string> born = std::nullopt) {
  Person p;
  p.id = std::move(id);
  p.display_name = std::move(name);
  if (born) {
    p.birth = Event::empty(EventKind::Birth);
    p.birth->date = std::move(born);
  }
  return p;
}

// @I2@ and @I3@ share a display name to make a name ambiguous, and @I4@'s display name is I1,
// which tells ids from names. @I5@'s 2001 birth makes that person living in 2026.
std::unique_ptr<Tree> tree() {
  Tree t;
  for (Person p : {person("@I1@", "Anna Weber", "1800"), person("@I2@", "Clara Weber"), person("@I3@", "Clara Weber"),
                   person("@I4@", "I1"), person("@I5@", "Lena Weber", "2001")}) {
    t.persons.emplace(p.id, p);
  }
  t.persons.at("@I2@").research = true;
  return std::make_unique<Tree>(std::move(t));
}

TEST(ResolvePerson, IdentityThenExactDisplayName) {
  const auto t = tree();
  struct Case {
    const char* argument;
    std::expected<std::string, std::string> result;
  } cases[] = {
      {"@I1@", "@I1@"},
      {"I1", "@I4@"},  // without at-signs it is a name, here I4's
      {"Anna Weber", "@I1@"},
      {"Lena Weber", "@I5@"},
      {"anna weber", std::unexpected("no such person: anna weber")},
      {" Anna Weber", std::unexpected("no such person:  Anna Weber")},
      {"@I9@", std::unexpected("no such person: @I9@")},
      {"Clara Weber", std::unexpected("\"Clara Weber\" is ambiguous \xE2\x80\x94 use the @xref@")},
      {"", std::unexpected("no such person: ")},
  };
  // Only an argument with its at-signs is taken as an id. Anything else must equal a display name
  // byte for byte, case and spaces included, and a name held by two persons is an error.
  for (const Case& c : cases) EXPECT_EQ(resolve_person_argument(*t, c.argument), c.result) << c.argument;
}

class ReportCommand : public ::testing::Test {
 protected:
  // Members are initialized in declaration order, so dir exists before vault is made in it, and
  // held opens that folder.
  testing::TempDir dir{"zr-report"};
  BufferConsole console;
  std::vector<std::string> args;
  std::string vault = dir.mkdir("vault").string();
  platform::OpenFolder held = testing::held_folder(vault);

  // The exit code, the command's lines said as the run says them.
  std::expected<int, std::string> run(std::vector<std::string> a, bool anonymize = true) {
    args = std::move(a);
    CommandContext ctx{.tree = tree(), .vault = vault, .vault_folder = held, .args = args};
    ctx.current_year = [] { return std::int32_t{2026}; };
    // The unary plus turns each capture-free lambda into a function pointer, so both branches of
    // the conditional have the same type.
    ctx.settings = anonymize ? +[] { return config::default_app_config(); } : +[] {
      config::AppConfig c = config::default_app_config();
      c.anonymize_living_on_export = false;
      return c;
    };
    // A failing command returns its message as the error. On success its text goes to the console
    // and its status is returned.
    CommandResult result = run_report(ctx);
    if (!result) return std::unexpected(std::move(result.error()));
    console.out(result->text);
    return result->status;
  }
};

TEST_F(ReportCommand, WritesTheReportAndSaysSo) {
  const std::string out = (dir.root() / "p.pdf").string();
  EXPECT_EQ(run({"pedigree", "@I1@", out}), 0);
  EXPECT_EQ(console.out_text, "wrote " + out + " (pedigree for @I1@)\n");
  EXPECT_TRUE(dir.read("p.pdf").starts_with("%PDF-"));
  // A living person is found by the real name; the report is made from the view.
  EXPECT_EQ(run({"summary", "Lena Weber", out}), 0);
  // The console still holds the first run's line, so only the end of its text is checked.
  EXPECT_TRUE(console.out_text.ends_with("(summary for @I5@)\n"));
}

TEST_F(ReportCommand, ReportThenPersonThenFile) {
  const std::string out = (dir.root() / "x.pdf").string();
  // Checks come in order: report id, then person, then output path. An unknown id wins even when
  // the person is wrong too, and ids are case-sensitive.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"Pedigree", "nobody", out}, "unknown report id: Pedigree (see usage)"},
      {{"", "@I1@", out}, "unknown report id:  (see usage)"},
      {{"fan", "nobody", out}, "no such person: nobody"},
      {{"book", "Clara Weber", out}, "\"Clara Weber\" is ambiguous \xE2\x80\x94 use the @xref@"},
      {{"book", "@I1@", (dir.root() / "missing" / "x.pdf").string()}, "No such file or directory (os error 2)"},
      {{"summary", "@I1@", vault + "/Persons/I1.md"},
       "refusing to write " + vault + "/Persons/I1.md: it is a note or file of the vault"},
  };
  for (const Case& c : cases) {
    const auto r = run(c.args);
    ASSERT_FALSE(r) << c.message;
    EXPECT_EQ(r.error(), c.message);
  }
  // No failing case printed anything, left the target file, or made a Persons folder in the vault.
  EXPECT_EQ(console.out_text, "");
  EXPECT_FALSE(dir.exists("x.pdf"));
  EXPECT_FALSE(dir.exists("vault/Persons"));
}

// A non-empty folder put in the file's place while the report is written:
// the move over it fails, and the command fails with the system's error,
// says nothing was written and leaves no temporary file.
TEST_F(ReportCommand, AFolderPutAtTheTargetMeanwhileFailsTheWrite) {
  using platform::atomic_file_seam::Step;
  const std::string out = dir.write("p.pdf", "old").string();
  // At the flush step the target file is replaced by a non-empty folder, so moving the finished
  // file over it fails.
  const testing::SeamHook hook([&](Step step) {
    if (step == Step::Flush) {
      std::filesystem::remove(out);
      dir.write("p.pdf/inside/kept.txt", "kept");
    }
    return 0;
  });
  const auto r = run({"pedigree", "@I1@", out});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Is a directory (os error 21)");
  EXPECT_EQ(console.out_text, "");
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.root())) names.insert(e.path().filename().string());
  // Only the target and the vault remain: no temporary file is left beside the target.
  EXPECT_EQ(names, (std::set<std::string>{"p.pdf", "vault"}));
  // The folder that took the file's place keeps its content.
  EXPECT_EQ(dir.read("p.pdf/inside/kept.txt"), "kept");
}

}  // namespace
}  // namespace zr::app
