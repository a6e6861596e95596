// Where `export`, `report` and the counters write, run end to end on a
// vault reached through links and mounts: what names a note of the vault,
// by its path, its folder or the file itself, is refused; any other path is
// written through, whatever its links and length, even one swapped
// meanwhile; counters.toml is replaced as an entry; a run killed while it
// writes, or stopped by the file-size limit, leaves nothing.
#include <dirent.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "bench/vault_gen.h"
#include "e2e/run_binary.h"

namespace zr::e2e {
namespace {

constexpr std::string_view kVaultLine = "vault: vault (9 persons, 5 families, 3 sources)\n";

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
  return out;
}

// A vault whose note I1, folder Sources and places.json are links to files
// outside it, and an output folder with a link to a file elsewhere, a
// dangling link, a dangling link into the vault, a hard link to a note, a
// folder and a pipe.
void make_layout(const Scratch& s) {
  const fs::path vault = s.copy_vault(fixture_vault("gedcom"));
  // Counters in step with the notes: the load writes nothing.
  std::ofstream(vault / "counters.toml") << "person = 10\nsource = 404\nresearch = 1\nplace = 5\nformat_version = 1\n";
  const fs::path outside = s.root() / "outside";
  fs::create_directories(outside);
  for (const char* name : {"Persons/I1.md", "Sources", "places.json"}) {
    const fs::path moved = outside / fs::path(name).filename();
    fs::rename(vault / name, moved);
    fs::create_symlink(moved, vault / name);
  }
  const fs::path out = s.root() / "out";
  fs::create_directories(out);
  fs::create_directories(s.root() / "elsewhere");
  std::ofstream(s.root() / "elsewhere" / "real.ged") << "old";
  fs::create_symlink("../elsewhere/real.ged", out / "link.ged");
  fs::create_symlink("made.ged", out / "dangling.ged");
  fs::create_symlink("../vault/Persons/New.md", out / "into.ged");
  fs::create_hard_link(vault / "Persons" / "I2.md", out / "hard.ged");
  fs::create_directories(out / "folder");
  ASSERT_EQ(::mkfifo((out / "pipe").c_str(), 0644), 0);
}

// The folder `from` bind-mounted at `at` for as long as this lives; `reason`
// says why not when the system refuses (mounting needs root).
class BindMount {
 public:
  BindMount(const fs::path& from, const fs::path& at) : at_(at) {
    fs::create_directories(at);
    if (::mount(from.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) == 0) {
      mounted_ = true;
    } else {
      reason = std::string("mount --bind: ") + std::strerror(errno);
    }
  }
  ~BindMount() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  BindMount(const BindMount&) = delete;
  BindMount& operator=(const BindMount&) = delete;
  std::string reason;

 private:
  fs::path at_;
  bool mounted_ = false;
};

TEST(E2eOutputFile, RefusedOrWrittenThroughWhateverTheLinks) {
  const std::string long_name(250, 'n');
  // What a row changes in the layout before its run.
  const auto link_counters_to = [](const std::string& file, const std::string& text) {
    return [=](const Scratch& s) {
      const fs::path vault = s.root() / "vault";
      std::ofstream(vault / file) << text;
      fs::remove(vault / "counters.toml");
      fs::create_symlink(file, vault / "counters.toml");
    };
  };
  struct Case {
    std::vector<std::string> args;    // after the vault
    std::string message;              // the error's; empty when the command succeeds
    std::string folder;               // where the written file lands
    std::optional<std::string> made;  // the name the write adds there
    std::function<void(const Scratch&)> arrange = {};
    // "bound" is this folder of the vault ("" the vault's own), bind-mounted.
    std::optional<std::string> bound = {};
  };
  const auto refused = [](const std::string& path) {
    return "refusing to write " + path + ": it is a note or file of the vault";
  };
  const auto make_folder = [](const std::string& folder) {
    return [=](const Scratch& s) { std::ofstream(s.root() / "vault" / folder / "q.md") << "kept"; };
  };
  const Case cases[] = {
      // A linked note by its vault path, and the file behind it.
      {{"export", "vault/Persons/I1.md"}, refused("vault/Persons/I1.md"), "outside", {}},
      {{"export", "outside/I1.md"}, refused("outside/I1.md"), "outside", {}},
      // A note behind a linked folder, and a new one in it by either path.
      {{"report", "summary", "@I1@", "outside/Sources/S1.md"}, refused("outside/Sources/S1.md"), "outside/Sources", {}},
      {{"export", "vault/Sources/New.md"}, refused("vault/Sources/New.md"), "outside/Sources", {}},
      {{"export", "outside/Sources/New.md"}, refused("outside/Sources/New.md"), "outside/Sources", {}},
      // A linked places.json, both ways.
      {{"export", "vault/places.json"}, refused("vault/places.json"), "outside", {}},
      {{"export", "outside/places.json"}, refused("outside/places.json"), "outside", {}},
      // A hard link to a note, and a dangling link into the vault.
      {{"export", "out/hard.ged"}, refused("out/hard.ged"), "out", {}},
      {{"export", "out/into.ged"}, refused("out/into.ged"), "out", {}},
      // Another path to the vault's folder: a new note, a missing own file.
      {{"export", "bound/Persons/I99.md"}, refused("bound/Persons/I99.md"), "vault/Persons", {}, {}, ""},
      {{"export", "bound/calendar.toml"}, refused("bound/calendar.toml"), "vault", {}, {}, ""},
      // A folder the load passes over, bind-mounted: its ".." leads out of
      // the vault, its identity does not.
      {{"export", "bound/New.md"}, refused("bound/New.md"), "vault/queries", {}, make_folder("queries"), "queries"},
      {{"export", "bound/q.md"}, refused("bound/q.md"), "vault/queries", {}, make_folder("queries"), "queries"},
      {{"export", "bound/Old.md"}, refused("bound/Old.md"), "vault/.trash", {}, make_folder(".trash"), ".trash"},
      // A folder the load passes over (a hidden one) reached by a link.
      {{"export", "trash/Old.md"},
       refused("trash/Old.md"),
       "vault/.trash",
       {},
       [](const Scratch& s) {
         fs::create_directories(s.root() / "vault" / ".trash");
         fs::create_symlink("vault/.trash", s.root() / "trash");
       }},
      // counters.toml a link to a note or to the calendar: the link is
      // replaced by the counters, what it points to stays.
      {{"stats"}, "", "vault", {}, link_counters_to("Persons/readme.md", "person = 1\n")},
      {{"stats"},
       "",
       "vault",
       {},
       link_counters_to("calendar.toml", "# the months\n[[month]]\nname = \"Jan\"\ndays = 31\n")},
      // A link to a file elsewhere, a dangling link, a long name.
      {{"export", "out/link.ged"}, "", "elsewhere", {}},
      {{"export", "out/dangling.ged"}, "", "out", "made.ged"},
      {{"export", "out/" + long_name}, "", "out", long_name},
      // What is no file.
      {{"export", "out/folder"}, "Is a directory (os error 21)", "out", {}},
      {{"export", "out/pipe"}, "out/pipe: not a regular file", "out", {}},
  };
  std::set<std::string> skipped;
  for (const Case& c : cases) {
    const std::string& target = c.args.back();
    Scratch s;
    make_layout(s);
    if (c.bound) fs::create_directories(s.root() / "vault" / *c.bound);
    if (c.arrange) c.arrange(s);
    std::optional<BindMount> bound;
    if (c.bound) {
      bound.emplace(s.root() / "vault" / *c.bound, s.root() / "bound");
      if (!bound->reason.empty()) {
        skipped.insert(bound->reason);
        continue;
      }
    }
    const bool counters_row = c.args.front() == "stats";
    auto vault_before = snapshot(s.root() / "vault");
    const auto outside_before = snapshot(s.root() / "outside");
    std::set<std::string> names = names_in(s.root() / c.folder);
    std::vector<std::string> args{"vault"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = s.run(args);
    auto vault_after = snapshot(s.root() / "vault");
    if (counters_row) {
      EXPECT_EQ(r.err, kVaultLine) << target;
      EXPECT_EQ(r.exit_code, 0) << target;
      EXPECT_FALSE(fs::is_symlink(s.root() / "vault" / "counters.toml")) << target;
      EXPECT_TRUE(read_whole(s.root() / "vault" / "counters.toml")
                      .starts_with("person = 9\nsource = 404\nresearch = 0\nplace = 1\n"))
          << target;
      // Everything else as it was, the file the link pointed to included.
      vault_before.erase("counters.toml");
      vault_after.erase("counters.toml");
    } else if (c.message.empty()) {
      EXPECT_EQ(r.out, "exported " + target + " (gedcom)\n") << target;
      EXPECT_EQ(r.err, kVaultLine) << target;
      EXPECT_EQ(r.exit_code, 0) << target;
      EXPECT_TRUE(read_whole(s.root() / target).starts_with("0 HEAD\n")) << target;
    } else {
      expect_failure(r, c.message, kVaultLine);
    }
    // The vault byte for byte as it was, links included, and nothing beside
    // the target where it was written.
    EXPECT_EQ(vault_after, vault_before) << target;
    EXPECT_EQ(snapshot(s.root() / "outside"), outside_before) << target;
    for (const char* link : {"Persons/I1.md", "Sources", "places.json"}) {
      EXPECT_TRUE(fs::is_symlink(s.root() / "vault" / link)) << target << ": " << link;
    }
    if (c.made) names.insert(*c.made);
    EXPECT_EQ(names_in(s.root() / c.folder), names) << target;
    EXPECT_TRUE(fs::is_symlink(s.root() / "out" / "link.ged"));
    EXPECT_TRUE(fs::is_fifo(s.root() / "out" / "pipe"));
  }
  if (!skipped.empty()) GTEST_SKIP() << "the rows of a bind mount did not run: " << *skipped.begin();
}

// A link in the output folder keeps being swapped, between a harmless file
// and a note of the vault, while the program writes through it: the path is
// resolved once, so each run either writes the harmless file or refuses the
// note, and the note stays as it was.
TEST(E2eOutputFile, ALinkSwappedMeanwhileNeverRedirectsTheWrite) {
  Scratch s;
  make_layout(s);
  const fs::path out = s.root() / "out";
  std::ofstream(out / "harmless.ged") << "old";
  const fs::path note = s.root() / "vault" / "Persons" / "I2.md";
  const std::string note_text = read_whole(note);
  const auto vault_before = snapshot(s.root() / "vault");
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    for (std::uint64_t k = 0; !stop.load(); ++k) {
      const fs::path fresh = out / ("swap-" + std::to_string(k % 2));
      std::error_code ignored;
      fs::remove(fresh, ignored);
      fs::create_symlink(k % 2 == 0 ? "harmless.ged" : "../vault/Persons/I2.md", fresh, ignored);
      fs::rename(fresh, out / "out.ged", ignored);
    }
  });
  // Sixty rounds, fewer where a run is slow (the sanitizer build): a run
  // whose checks and write each looked at the path again lost about one
  // round in fifteen.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  int rounds = 0;
  int written = 0;
  int refused = 0;
  for (; rounds < 60 && std::chrono::steady_clock::now() < give_up; ++rounds) {
    const RunResult r = s.run({"vault", "export", "out/out.ged"});
    if (r.exit_code == 0) ++written;
    if (r.exit_code == 1 && r.err.find("refusing to write out/out.ged") != std::string::npos) ++refused;
    if (read_whole(note) != note_text) {
      ADD_FAILURE() << "round " << rounds << " wrote the note: " << r.err;
      break;
    }
  }
  stop = true;
  swapper.join();
  EXPECT_EQ(written + refused, rounds);
  EXPECT_EQ(snapshot(s.root() / "vault"), vault_before);
}

// A write past the file-size limit fails with the system's error, whole: the
// old file stays and nothing is left beside it. The counters' save meets the
// same and fails silently; the command goes on.
TEST(E2eOutputFile, FileSizeLimitFailsTheWriteWhole) {
  constexpr std::uint64_t kLimit = 2048;  // above what the program prints, below what it writes
  Scratch s;
  make_layout(s);
  const fs::path out = s.root() / "out";
  std::ofstream(out / "tree.ged") << "old";
  const std::set<std::string> out_names = names_in(out);
  const RunResult exported = s.run_with_file_size_limit({"vault", "export", "out/tree.ged"}, kLimit);
  expect_failure(exported, "File too large (os error 27)", kVaultLine);
  EXPECT_EQ(read_whole(out / "tree.ged"), "old");
  EXPECT_EQ(names_in(out), out_names);

  // Counters that lag, with a key of their own longer than the limit.
  const fs::path vault = s.root() / "vault";
  std::ofstream(vault / "counters.toml") << "person = 1\nkept = \"" << std::string(3000, 'k') << "\"\n";
  const auto vault_before = snapshot(vault);
  const std::set<std::string> vault_names = names_in(vault);
  const RunResult stats = s.run_with_file_size_limit({"vault", "stats"}, kLimit);
  EXPECT_EQ(stats.exit_code, 0) << stats.outcome;
  EXPECT_EQ(stats.err, kVaultLine);
  EXPECT_TRUE(stats.out.starts_with("persons:")) << stats.out;
  EXPECT_EQ(snapshot(vault), vault_before);
  EXPECT_EQ(names_in(vault), vault_names);
}

// Too few files to be had for the checks to look where a target lies (the
// folders above it), or for the load: whatever the limit, the run fails,
// with a refusal or the system's error, and writes nothing. The target is
// reached through a link into a folder the load passes over, which only
// the folders above it tell from any other.
TEST(E2eOutputFile, ADescriptorLimitRefusesOrFailsButNeverWrites) {
  Scratch s;
  make_layout(s);
  const fs::path queries = s.root() / "vault" / "queries";
  fs::create_directories(queries);
  std::ofstream(queries / "q.md") << "kept";
  fs::create_directory_symlink("vault/queries", s.root() / "q");
  const auto vault_before = snapshot(s.root() / "vault");
  // Below four the program cannot even load its libraries.
  for (std::uint64_t files = 4; files <= 12; ++files) {
    for (const std::string target : {"q/New.md", "q/q.md"}) {
      SCOPED_TRACE(target + " with " + std::to_string(files) + " files");
      const RunResult r = s.run_with_open_files_limit({"vault", "export", target}, files);
      EXPECT_EQ(r.exit_code, 1) << r.outcome;
      const bool refused = r.err.find("error: refusing to write " + target + ": it is a note or file of the vault\n") !=
                           std::string::npos;
      const bool no_files = r.err.find("Too many open files (os error 24)\n") != std::string::npos;
#if defined(__SANITIZE_ADDRESS__)
      // The sanitizer tells readable memory by writing it to a pipe of its
      // own: left without files, it takes sound objects for broken ones and
      // stops the program itself.
      const bool sanitizer_stopped = r.err.find("runtime error: ") != std::string::npos;
#else
      const bool sanitizer_stopped = false;
#endif
      EXPECT_TRUE(refused || no_files || sanitizer_stopped) << r.err;
      EXPECT_EQ(snapshot(s.root() / "vault"), vault_before);
      EXPECT_EQ(names_in(queries), std::set<std::string>{"q.md"});
    }
  }
  // With files enough, the checks decide.
  expect_failure(s.run({"vault", "export", "q/New.md"}),
                 "refusing to write q/New.md: it is a note or file of the vault", kVaultLine);
  EXPECT_EQ(names_in(queries), std::set<std::string>{"q.md"});
}

// Whether the process `pid` holds a file open in `folder` (an unnamed one
// shows as "<folder>/#<inode> (deleted)").
bool writes_into(int pid, const fs::path& folder) {
  const std::string prefix = folder.string() + "/";
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* dir = ::opendir(fds.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* e = ::readdir(dir)) {
    char target[4096];
    const ssize_t n = ::readlink((fds + "/" + e->d_name).c_str(), target, sizeof target);
    if (n > 0 && std::string_view(target, static_cast<std::size_t>(n)).starts_with(prefix)) found = true;
  }
  ::closedir(dir);
  return found;
}

// Waits until the program `pid` is seen writing into `folder`: a file open
// there, or a name but `target` in it. False when it ends first (left for
// the wait that follows) or is not seen writing within minutes.
bool seen_writing(int pid, const fs::path& folder, const std::string& target) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(4);
  while (std::chrono::steady_clock::now() < give_up) {
    std::set<std::string> names = names_in(folder);
    names.erase(target);
    if (!names.empty() || writes_into(pid, folder)) return true;
    siginfo_t ended{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0) {
      return false;
    }
  }
  return false;
}

// A large export, killed as soon as it is seen writing, with and without a
// file in the target's place before: the target is then as it was (absent,
// or the old file) or the whole new file, byte for byte as a run left alone
// writes it, and nothing is beside it. A run that ends first is tried again.
TEST(E2eOutputFile, KilledWhileWritingLeavesTheOldFileOrTheWholeNewOne) {
  Scratch s;
  bench::generate_vault(s.root() / "vault", bench::VaultShape{.persons = 20000});
  ASSERT_EQ(s.run({"vault", "export", "whole.ged"}).exit_code, 0);
  const std::string whole = read_whole(s.root() / "whole.ged");
  const fs::path out = s.root() / "out";
  fs::create_directories(out);
  const fs::path target = out / "tree.ged";
  for (const std::optional<std::string>& old :
       {std::optional<std::string>(), std::optional<std::string>("0 HEAD\nold\n")}) {
    bool caught = false;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
      fs::remove(target);
      if (old) std::ofstream(target) << *old;
      const RunResult r = s.run_watched({"vault", "export", "out/tree.ged"}, [&](int pid) {
        caught = seen_writing(pid, out, "tree.ged");
        ::kill(pid, SIGKILL);
      });
      EXPECT_TRUE(r.exit_code == 128 + SIGKILL || r.exit_code == 0) << r.exit_code;
      const std::set<std::string> left = names_in(out);
      if (!fs::exists(target)) {
        EXPECT_TRUE(left.empty()) << *left.begin();
        EXPECT_FALSE(old) << "the old file is gone";
        EXPECT_NE(r.exit_code, 0) << "exported, yet no file";
        continue;
      }
      EXPECT_EQ(left, std::set<std::string>{"tree.ged"});
      const std::string content = read_whole(target);
      if (r.exit_code == 0 || content != old) {
        EXPECT_TRUE(content == whole) << "a file of " << content.size() << " bytes, not the " << whole.size()
                                      << " of the whole export";
      }
    }
    EXPECT_TRUE(caught) << "no run was seen writing" << (old ? " over an old file" : "");
  }
}

// A non-empty folder put in the target's place while the program writes:
// the move over it fails with the system's error, the folder stays as it
// is and nothing is left beside it. The program is stopped while its file
// is still open, so before the move, and let go on once the folder is in
// place; a run that is not caught in time is tried again.
TEST(E2eOutputFile, AFolderPutAtTheTargetMeanwhileFailsTheCommit) {
  Scratch s;
  bench::generate_vault(s.root() / "vault", bench::VaultShape{.persons = 20000});
  const fs::path out = s.root() / "out";
  fs::create_directories(out);
  const fs::path target = out / "tree.ged";
  bool caught = false;
  for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
    fs::remove_all(target);
    std::ofstream(target) << "old";
    const RunResult r = s.run_watched({"vault", "export", "out/tree.ged"}, [&](int pid) {
      if (!seen_writing(pid, out, "tree.ged") || ::kill(pid, SIGSTOP) != 0) return;
      siginfo_t stopped{};
      if (::waitid(P_PID, static_cast<id_t>(pid), &stopped, WSTOPPED | WEXITED | WNOWAIT) != 0 ||
          stopped.si_code != CLD_STOPPED) {
        return;
      }
      // Still open: not closed, so not moved yet.
      if (writes_into(pid, out)) {
        fs::remove(target);
        fs::create_directories(target / "inside");
        std::ofstream(target / "inside" / "kept.txt") << "kept";
        caught = true;
      }
      ::kill(pid, SIGCONT);
    });
    if (!caught) continue;
    const std::string vault_line = r.err.substr(0, r.err.find('\n') + 1);
    EXPECT_TRUE(vault_line.starts_with("vault: vault (20000 persons,")) << r.err;
    expect_failure(r, "Is a directory (os error 21)", vault_line);
    EXPECT_EQ(names_in(out), std::set<std::string>{"tree.ged"});
    EXPECT_EQ(names_in(target), std::set<std::string>{"inside"});
    EXPECT_EQ(read_whole(target / "inside" / "kept.txt"), "kept");
  }
  EXPECT_TRUE(caught) << "no run was stopped while it wrote";
}

// Run as root over the files of another user, the counters `stats` raises
// and a file an export replaces keep their owner and group, so that the
// user can go on writing them, and their mode without the set-ID bits.
TEST(E2eOutputFile, AReplacedFileKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "files of another user need root to make";
  struct Case {
    std::vector<std::string> args;  // after the vault
    std::string file;               // the file replaced
    std::string old;                // its content before
    mode_t mode;                    // its mode before
    mode_t want_mode;
    std::string starts;  // how the new content starts
  };
  const Case cases[] = {
      {.args = {"stats"},
       .file = "vault/counters.toml",
       .old = "person = 1\n",
       .mode = 0640,
       .want_mode = 0640,
       .starts = "person = 9\n"},
      {.args = {"export", "out/tree.ged"},
       .file = "out/tree.ged",
       .old = "old",
       .mode = 04755,
       .want_mode = 0755,
       .starts = "0 HEAD\n"},
  };
  for (const Case& c : cases) {
    Scratch s;
    make_layout(s);
    const fs::path file = s.root() / c.file;
    std::ofstream(file) << c.old;
    ASSERT_EQ(::chown(file.c_str(), 1234, 1235), 0) << c.file;
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0) << c.file;
    std::vector<std::string> args{"vault"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = s.run(args);
    EXPECT_EQ(r.exit_code, 0) << c.file << ": " << r.err;
    EXPECT_TRUE(read_whole(file).starts_with(c.starts)) << c.file;
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0) << c.file;
    EXPECT_EQ(st.st_uid, 1234u) << c.file;
    EXPECT_EQ(st.st_gid, 1235u) << c.file;
    EXPECT_EQ(st.st_mode & 07777, c.want_mode) << c.file << ": " << std::oct << (st.st_mode & 07777);
  }
}

}  // namespace
}  // namespace zr::e2e
