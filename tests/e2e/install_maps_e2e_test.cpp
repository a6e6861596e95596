// `install-maps` run end to end, without a vault and without the network:
// every era installed already, and a proxy that refuses every connection.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/run_binary.h"
#include "places/map_packs.h"

namespace zr::e2e {
namespace {

// A loopback port that is bound but not listening: connecting to it is
// refused at once, and nothing leaves the machine.
class ClosedPort {
 public:
  ClosedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      throw std::runtime_error("cannot bind a loopback port");
    }
    port_ = ntohs(addr.sin_port);
  }
  ~ClosedPort() { ::close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Every request goes to the closed port, whatever the machine's settings.
std::vector<std::string> refusing_proxy(const ClosedPort& port) {
  const std::string proxy = "http://127.0.0.1:" + std::to_string(port.port());
  return {"https_proxy=" + proxy, "HTTPS_PROXY=" + proxy, "all_proxy=", "ALL_PROXY=", "no_proxy=", "NO_PROXY="};
}

TEST(E2eInstallMaps, EveryEraInstalledMakesNoRequest) {
  Scratch s;
  const fs::path maps = s.home() / "wendmark-family" / "maps";
  for (std::int32_t year : places::ERA_YEARS) {
    fs::create_directories(maps / ("world-" + std::to_string(year)));
    std::ofstream(maps / ("world-" + std::to_string(year)) / "manifest.toml") << "";
  }
  ClosedPort port;
  const RunResult r = s.run_with_env({"install-maps", "any", "further", "words"}, refusing_proxy(port));
  EXPECT_EQ(r.out, "installed 0 historical map pack(s) into " + maps.string() + "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 0);
}

TEST(E2eInstallMaps, NoNetworkGoesToTheErrorPath) {
  Scratch s;
  ClosedPort port;
  const RunResult r = s.run_with_env({"install-maps"}, refusing_proxy(port));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  ASSERT_TRUE(r.err.starts_with("error: world_1000: ")) << r.err;
  const std::string usage = "\n" + app::usage_text() + "\n";
  ASSERT_TRUE(r.err.ends_with(usage)) << r.err;
  // The error is one line before the usage.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - usage.size()) << r.err;
  const fs::path maps = s.home() / "wendmark-family" / "maps";
  ASSERT_TRUE(fs::is_directory(maps));
  EXPECT_TRUE(fs::is_empty(maps));
}

}  // namespace
}  // namespace zr::e2e
