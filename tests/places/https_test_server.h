#pragma once
// Starts tests/places/https_server.py on 127.0.0.1 for one test: a
// throwaway CA and server certificates made on the spot, files served from a
// scratch folder, every request path logged. The server ends when this
// object goes (its standard input closes) or by itself after ten minutes.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace zr::places::test_support {

class HttpsTestServer {
 public:
  HttpsTestServer() : work_(dir_.root()) { start(); }
  ~HttpsTestServer() {
    if (pid_ > 0) {
      ::close(stdin_fd_);
      if (!reaped_within(std::chrono::seconds(5))) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
      }
    }
    if (stdout_fd_ >= 0) ::close(stdout_fd_);
  }
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  bool ready() const { return port_ != 0; }
  // "https://127.0.0.1:<port>/<folder>", on the port whose certificate is
  // for 127.0.0.1, or on the one whose certificate names another host.
  std::string address(std::string_view folder) const { return base(port_, folder); }
  std::string wrong_host_address(std::string_view folder) const { return base(other_port_, folder); }
  std::filesystem::path ca_file() const { return work_ / "ca.pem"; }
  std::filesystem::path other_ca_file() const { return work_ / "other_ca.pem"; }

  // Serves `bytes` as <folder>/<name>; a marker file switches on a
  // behaviour of the server ("gzip", "deflate", "slow" or "redirect" with
  // its target).
  void put(const std::string& rel, std::string_view bytes) const {
    const std::filesystem::path p = work_ / "www" / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  void mark(const std::string& rel, const std::string& marker, std::string_view content = "") const {
    put(rel + "." + marker, content);
  }

  // The request paths so far, in order.
  std::vector<std::string> requests() const {
    std::ifstream in(work_ / "requests.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  static std::string base(int port, std::string_view folder) {
    return "https://127.0.0.1:" + std::to_string(port) + "/" + std::string(folder);
  }

  void start() {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed");
    const std::string script = std::string(ZR_TESTS_DIR) + "/places/https_server.py";
    const std::string work = work_.string();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      ::execlp("python3", "python3", script.c_str(), work.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    stdin_fd_ = in[1];
    stdout_fd_ = out[0];
    std::string line;
    pollfd p{stdout_fd_, POLLIN, 0};
    char c = 0;
    while (line.find('\n') == std::string::npos && ::poll(&p, 1, 60'000) > 0 && ::read(stdout_fd_, &c, 1) == 1) {
      line.push_back(c);
    }
    std::istringstream words(line);
    std::string ready;
    words >> ready >> port_ >> other_port_;
    if (ready != "ready") port_ = 0;
  }

  bool reaped_within(std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  testing::TempDir dir_{"zr-https"};
  std::filesystem::path work_;
  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  int stdout_fd_ = -1;
  int port_ = 0;
  int other_port_ = 0;
};

}  // namespace zr::places::test_support
