// The map packs against an HTTPS server of the test's own on 127.0.0.1:
// what is installed, what is skipped, and every way a download fails.
#include "places/map_packs.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "places/https_test_server.h"
#include "places/map_download.h"
#include "platform/platform.h"
#include "support/env.h"
#include "support/temp_dir.h"

namespace zr::places {
namespace {

namespace fs = std::filesystem;
using test_support::HttpsTestServer;

// Gives the path relative to the server's www folder, which is also the logged request path once a
// "/" is put in front. For example, era_file("geojson", 1000) gives "geojson/world_1000.geojson".
std::string era_file(std::string_view folder, std::int32_t year) {
  return std::string(folder) + "/world_" + std::to_string(year) + ".geojson";
}
// Each era gets a small body that names its own year, so an installed admin0.geojson shows which
// era's file it came from.
std::string body_of(std::int32_t year) {
  return "{\"type\":\"FeatureCollection\",\"year\":" + std::to_string(year) + "}";
}
// For example, depth 3 gives "[[[]]]". At depth 128 the 128th "[" sits at column 128, which is
// where the nesting error is reported.
std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Each test gets its own server process, certificates and scratch maps folder. Nothing carries
// over between tests.
class MapPacks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The loopback server is reached directly, whatever proxy the machine has.
    no_proxy.set("*");
    // Both spellings are set, so the client finds "*" whichever one it reads.
    no_proxy_upper.set("*");
    ASSERT_TRUE(server.ready()) << "the test HTTPS server did not start";
  }

  DownloadSettings settings(std::string_view folder) const {
    return DownloadSettings{
        .base_address = server.address(folder), .ca_file = server.ca_file(), .timeout = std::chrono::seconds(20)};
  }
  // Serves every era's file in `folder`.
  void serve_all(std::string_view folder) const {
    // Every era in table order, so a run against this folder can install them all.
    for (std::int32_t year : ERA_YEARS) server.put(era_file(folder, year), body_of(year));
  }
  std::expected<std::size_t, std::string> install(std::string_view folder) const {
    // Always installs into the fixture's scratch maps folder, which the helpers era() and
    // geojson() read back.
    return install_map_packs(maps(), settings(folder));
  }
  // Installs the first era alone from `body` served in a folder of its own.
  std::expected<std::size_t, std::string> install_first(std::string_view body, const std::string& marker = "") {
    // Each call gets a fresh folder (case1, case2, ...), so a body or marker from an earlier case
    // is never served again.
    const std::string folder = "case" + std::to_string(++cases_);
    server.put(era_file(folder, 1000), body);
    if (!marker.empty()) server.mark(era_file(folder, 1000), marker);
    // Every era except 1000 gets a manifest, so a successful run fetches exactly one file and
    // returns 1.
    for (std::size_t i = 1; i < ERA_YEARS.size(); ++i) installed(ERA_YEARS[i]);
    return install(folder);
  }
  // Serves the first era of `folder` as a chain of `hops` redirects to the
  // file in "geojson"; gives the folder.
  std::string redirected(int hops) const {
    // For example, hops = 2 makes hops2/world_1000.geojson redirect to hops2/hop1, which redirects
    // to geojson/world_1000.geojson. The caller must serve that last file.
    const std::string folder = "hops" + std::to_string(hops);
    std::string from = era_file(folder, 1000);
    for (int i = 1; i <= hops; ++i) {
      const std::string next = i == hops ? era_file("geojson", 1000) : folder + "/hop" + std::to_string(i);
      server.mark(from, "redirect", server.address(next));
      from = next;
    }
    return folder;
  }
  // Marks an era as installed with an empty manifest.
  void installed(std::int32_t year) const { tmp.write("maps/world-" + std::to_string(year) + "/manifest.toml", ""); }
  fs::path maps() const { return tmp.root() / "maps"; }
  fs::path era(std::int32_t year) const { return maps() / ("world-" + std::to_string(year)); }
  std::string geojson(std::int32_t year) const {
    return tmp.read("maps/world-" + std::to_string(year) + "/admin0.geojson");
  }

  testing::EnvRestore no_proxy{"no_proxy"};
  testing::EnvRestore no_proxy_upper{"NO_PROXY"};
  HttpsTestServer server;
  testing::TempDir tmp{"zr-maps"};
  int cases_ = 0;
};

TEST_F(MapPacks, InstallsTheMissingErasAndSkipsInstalledOnes) {
  serve_all("geojson");
  installed(1100);                                       // an empty manifest counts
  fs::create_directories(era(1200) / "manifest.toml");   // so does a folder of that name
  tmp.write("maps/world-1279/admin0.geojson", "stale");  // no manifest: fetched again
  auto r = install("geojson");
  ASSERT_TRUE(r) << r.error();
  // The table has 25 eras. 1100 and 1200 count as installed, and 1279 has no manifest, so 25 − 2 =
  // 23.
  EXPECT_EQ(*r, 23u);
  EXPECT_EQ(geojson(1000), body_of(1000));
  EXPECT_EQ(geojson(1279), body_of(1279));
  EXPECT_FALSE(fs::exists(era(1100) / "admin0.geojson"));
  // An era's "to" is the next era's year minus one. The last era, 1994, ends at 1999.
  EXPECT_EQ(tmp.read("maps/world-1492/manifest.toml"),
            "name = \"World 1492 (historical-basemaps)\"\nfrom = 1492\nto = 1499\n");
  EXPECT_EQ(tmp.read("maps/world-1994/manifest.toml"),
            "name = \"World 1994 (historical-basemaps)\"\nfrom = 1994\nto = 1999\n");
  EXPECT_EQ(tmp.read("maps/world-1000/manifest.toml"),
            "name = \"World 1000 (historical-basemaps)\"\nfrom = 1000\nto = 1099\n");
  // One request per era fetched, in table order.
  std::vector<std::string> expected;
  for (std::int32_t year : ERA_YEARS) {
    if (year != 1100 && year != 1200) expected.push_back("/" + era_file("geojson", year));
  }
  // 1279 shows up here too: a stale map without a manifest does not stop it from being fetched.
  EXPECT_EQ(server.requests(), expected);
  // New files get the user's default permissions; no temporary file is left.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // For example, a mask of 022 gives 0644.
  EXPECT_EQ(fs::status(era(1000) / "manifest.toml").permissions(), static_cast<fs::perms>(0666 & ~mask));
  // Only manifest.toml and admin0.geojson may remain.
  EXPECT_EQ(std::distance(fs::directory_iterator(era(1000)), fs::directory_iterator()), 2);

  // Every era now has a manifest, so the second run installs nothing and asks the server for
  // nothing.
  auto again = install("geojson");
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(*again, 0u);
  EXPECT_EQ(server.requests().size(), expected.size());  // no request at all
}

TEST(MapPackEras, EndYearsAndManifest) {
  EXPECT_EQ(era_end_year(0), 1099);
  // Index 2 is 1200 and the next era starts at 1279, so it ends at 1278.
  EXPECT_EQ(era_end_year(2), 1278);
  EXPECT_EQ(era_end_year(ERA_YEARS.size() - 1), 1999);
  EXPECT_EQ(manifest_text(1200, 1278), "name = \"World 1200 (historical-basemaps)\"\nfrom = 1200\nto = 1278\n");
}

TEST_F(MapPacks, FailureEndsTheRunAndTheNextRunResumes) {
  // Only 1000 and 1100 are served here, so the run fails at 1200 with a 404. The error names the
  // era's file stem in front of the client's text.
  server.put(era_file("partial", 1000), body_of(1000));
  server.put(era_file("partial", 1100), body_of(1100));
  auto r = install("partial");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "world_1200: The requested URL returned error: 404");
  EXPECT_TRUE(fs::exists(era(1100) / "manifest.toml"));
  EXPECT_FALSE(fs::exists(era(1200)));
  // The 3 requests are for 1000, 1100 and the failing 1200.
  EXPECT_EQ(server.requests().size(), 3u);  // nothing after the failure is tried

  serve_all("full");
  auto resumed = install("full");
  ASSERT_TRUE(resumed) << resumed.error();
  // 1000 and 1100 kept their manifests from the first run, so 25 − 2 = 23 are installed.
  EXPECT_EQ(*resumed, 23u);
  EXPECT_EQ(geojson(1000), body_of(1000));
  // The second run's first request, at index 3, is for 1200. This shows the eras already installed
  // were not fetched again.
  EXPECT_EQ(server.requests()[3], "/" + era_file("full", 1200));
}

TEST_F(MapPacks, BodiesTakenAndRefused) {
  // A JSON string of exactly kMaxMapBodyBytes bytes: two quotes plus kMaxMapBodyBytes − 2 letters.
  // One more byte goes over the cap.
  const std::string cap_body = "\"" + std::string(kMaxMapBodyBytes - 2, 'a') + "\"";
  struct Case {
    std::string body;
    std::string marker;
    std::string error;      // empty: installed
    std::string installed;  // when it differs from the body
  };
  const Case cases[] = {
      {"[1,{\"a\":null}]", "gzip", "", ""},
      {"[1,{\"a\":null}]", "deflate", "", ""},
      {cap_body, "gzip", "", ""},  // the cap, counted after decoding
      {cap_body + " ", "gzip", "world_1000: response too big (more than 10485760 bytes)", ""},
      {cap_body + " ", "", "world_1000: response too big (more than 10485760 bytes)", ""},
      {"{}\n", "", "", ""},
      {"{} x", "", "world_1000: parse error at line 1, column 4", ""},
      {"", "", "world_1000: parse error at line 1, column 1", ""},
      {"{\"a\":[1,]}", "", "world_1000: parse error at line 1, column 9", ""},
      {nested_arrays(127), "", "", ""},
      {nested_arrays(128), "", "world_1000: nesting deeper than 127 levels at line 1, column 128", ""},
      {"\xEF\xBB\xBF{}", "", "world_1000: byte-order mark before the value at line 1, column 1", ""},
      {"[\"a\xFF"
       "b\xE2\x82\"]",
       "", "",
       "[\"a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\"]"},
  };
  for (const Case& c : cases) {
    // The maps folder is wiped before each case, and install_first marks the other eras again, so
    // only world_1000 is ever fetched.
    fs::remove_all(maps());
    auto r = install_first(c.body, c.marker);
    // The label is cut to 40 bytes because cap_body is megabytes long.
    const std::string label = c.body.substr(0, 40) + " " + c.marker;
    if (c.error.empty()) {
      ASSERT_TRUE(r) << label << " -> " << r.error();
      EXPECT_EQ(*r, 1u) << label;
      EXPECT_EQ(geojson(1000), c.installed.empty() ? c.body : c.installed) << label;
    } else {
      ASSERT_FALSE(r) << label;
      // Only the prefix is checked, because the text may go on after the reported position.
      EXPECT_TRUE(r.error().starts_with(c.error)) << label << " -> " << r.error();
      // A refused body leaves no era folder at all, not even an empty one.
      EXPECT_FALSE(fs::exists(era(1000))) << label;
    }
  }
}

TEST_F(MapPacks, ConnectionFailuresWriteNothingForTheEra) {
  serve_all("geojson");
  // Only world_1000 is left to fetch, so each case fails on that file.
  for (std::size_t i = 1; i < ERA_YEARS.size(); ++i) installed(ERA_YEARS[i]);
  struct Case {
    std::string label;
    DownloadSettings settings;
    std::string reason;  // a part of the client's error text
  };
  DownloadSettings untrusted = settings("geojson");
  // The server's certificate is not signed by the other CA, so the chain check fails.
  untrusted.ca_file = server.other_ca_file();
  DownloadSettings wrong_host = settings("geojson");
  // This port's certificate names another host, so the name check fails even though the CA is
  // trusted.
  wrong_host.base_address = server.wrong_host_address("geojson");
  DownloadSettings system_store = settings("geojson");
  // With no CA file, the system's store is used, and it does not hold the throwaway CA.
  system_store.ca_file.reset();
  DownloadSettings plain = settings("geojson");
  // Replaces the five characters "https" with "http". The client refuses the scheme before it
  // connects.
  plain.base_address.replace(0, 5, "http");
  server.mark(era_file("slow", 1000), "slow");
  server.put(era_file("slow", 1000), body_of(1000));
  DownloadSettings slow = settings("slow");
  // The "slow" marker makes the server send the body slowly; 1.5 seconds runs out before it ends.
  slow.timeout = std::chrono::milliseconds(1500);
  // Port 1 is never reached: the redirect is refused for its scheme, not for a failed connection.
  server.mark(era_file("to-http", 1000), "redirect", "http://127.0.0.1:1/world_1000.geojson");
  const Case cases[] = {
      {"untrusted CA", untrusted, "certificate problem"},
      {"certificate for another host", wrong_host, "subject name"},
      {"the system's store", system_store, "certificate problem"},
      {"plain http", plain, "\"http\" not supported"},
      {"slow body", slow, "timed out"},
      {"redirect to http", settings("to-http"), "\"http\" not supported"},
      {"six redirects", settings(redirected(6)), "Maximum (5) redirects followed"},
  };
  for (const Case& c : cases) {
    // Every case runs against the same maps folder. This works because each failure leaves era
    // 1000 uninstalled.
    auto r = install_map_packs(maps(), c.settings);
    ASSERT_FALSE(r) << c.label;
    EXPECT_TRUE(r.error().starts_with("world_1000: ")) << c.label << " -> " << r.error();
    EXPECT_NE(r.error().find(c.reason), std::string::npos) << c.label << " -> " << r.error();
    EXPECT_FALSE(fs::exists(era(1000))) << c.label;
  }
  // Redirects to HTTPS are followed, up to five.
  for (int hops : {1, 5}) {
    // A successful pass installs era 1000, so it is removed before the next hop count is tried.
    fs::remove_all(era(1000));
    auto moved = install_map_packs(maps(), settings(redirected(hops)));
    ASSERT_TRUE(moved) << hops << " -> " << moved.error();
    EXPECT_EQ(geojson(1000), body_of(1000)) << hops;
  }
}

TEST_F(MapPacks, FilesAreReplacedNeverWrittenThroughALink) {
  serve_all("geojson");
  for (std::size_t i = 1; i < ERA_YEARS.size(); ++i) installed(ERA_YEARS[i]);
  const fs::path outside = tmp.write("outside.txt", "keep me");
  fs::create_directories(era(1000));
  fs::create_symlink(outside, era(1000) / "admin0.geojson");
  // The link is broken, so the manifest does not exist and the era counts as not installed.
  fs::create_symlink(tmp.root() / "missing.toml", era(1000) / "manifest.toml");  // broken: not installed
  auto r = install("geojson");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, 1u);
  // The run replaces the link instead of writing through it, so the linked file keeps its text.
  EXPECT_EQ(tmp.read("outside.txt"), "keep me");
  EXPECT_FALSE(fs::exists(tmp.root() / "missing.toml"));
  EXPECT_FALSE(fs::is_symlink(era(1000) / "admin0.geojson"));
  EXPECT_FALSE(fs::is_symlink(era(1000) / "manifest.toml"));
  EXPECT_EQ(geojson(1000), body_of(1000));
}

TEST_F(MapPacks, EraFolderThatIsALinkIsRefused) {
  serve_all("geojson");
  // Eras from index 3 on are installed. Index 2 is 1200, which is covered by the link below, so
  // only 1000 and 1100 are fetched.
  for (std::size_t i = 3; i < ERA_YEARS.size(); ++i) installed(ERA_YEARS[i]);
  // An era installed behind a link is only looked at, and counts.
  tmp.write("linked-pack/manifest.toml", "");
  // An era folder that is a link to a folder holding a manifest counts as installed. Nothing is
  // written into it, as the one-entry count below shows.
  fs::create_symlink(tmp.root() / "linked-pack", era(1200));
  const fs::path elsewhere = tmp.mkdir("elsewhere");
  // Both a link to an existing folder and a broken link must be refused.
  for (const fs::path& planted : {elsewhere, tmp.root() / "missing"}) {
    fs::remove_all(era(1000));
    // fs::remove deletes the link itself, not the folder it points to, so a new link can be
    // planted.
    fs::remove(era(1100));
    fs::create_symlink(planted, era(1100));
    auto r = install("geojson");
    ASSERT_FALSE(r) << planted;
    // This error has no era prefix. The run ends at 1100 after 1000 was already installed.
    EXPECT_EQ(r.error(), "refusing to write into " + era(1100).string() + ": it is a symbolic link");
    EXPECT_EQ(geojson(1000), body_of(1000));  // the era before it stays installed
    EXPECT_TRUE(fs::is_symlink(era(1100)));
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_FALSE(fs::exists(tmp.root() / "missing"));
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.root() / "linked-pack"), fs::directory_iterator()), 1);
  }
}

// The era is left for the next run: no manifest, and what stood in the way kept.
TEST_F(MapPacks, EraFolderOrMapFileThatCannotBeMade) {
  serve_all("geojson");
  struct Case {
    std::string in_the_way;  // below the maps folder
    std::string file;        // the file that puts it there
    int error;               // the OS error the run ends with
  };
  const Case cases[] = {
      {"world-1000", "world-1000", ENOTDIR},                                 // a file for the era's folder
      {"world-1000/admin0.geojson", "world-1000/admin0.geojson/x", EISDIR},  // a folder for its map
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in_the_way);
    fs::remove_all(maps());
    // Rebuilt for each case, so only era 1000 is missing.
    for (std::size_t i = 1; i < ERA_YEARS.size(); ++i) installed(ERA_YEARS[i]);
    tmp.write("maps/" + c.file, "mine");
    auto r = install("geojson");
    ASSERT_FALSE(r);
    // The error is the platform's description of the errno, with no era prefix.
    EXPECT_EQ(r.error(), platform::describe(platform::os_error_from_errno(c.error)));
    EXPECT_EQ(tmp.read("maps/" + c.file), "mine");
    EXPECT_FALSE(fs::exists(era(1000) / "manifest.toml"));
    // Once the obstacle is gone, the next run installs era 1000 alone.
    fs::remove_all(maps() / c.in_the_way);
    auto resumed = install("geojson");
    ASSERT_TRUE(resumed) << resumed.error();
    EXPECT_EQ(*resumed, 1u);
    EXPECT_EQ(geojson(1000), body_of(1000));
  }
}

TEST_F(MapPacks, MapsFolderThatCannotBeMade) {
  tmp.write("file", "");
  // The maps folder would lie below a regular file, so it cannot be created.
  auto r = install_map_packs(tmp.root() / "file" / "maps", settings("geojson"));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Not a directory (os error 20)");
  // The failure comes before any download, so the server logs nothing.
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace zr::places
