/*
 * Fetches one map file over HTTPS into memory as text. download_text makes a fresh libcurl easy
 * handle for each call and points its write callback, take_bytes, at a local Body. It runs the
 * transfer, then turns the Body flags and curl's result into an exception, an error message or the
 * body text.
 */
#include "places/map_download.h"

#include <curl/curl.h>

#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "text/utf8.h"

namespace zr::places {
namespace {

// Shared with take_bytes through CURLOPT_WRITEDATA; curl reports both kinds of stop as a write
// error, so these flags tell download_text which one happened.
struct Body {
  std::string bytes;
  bool too_big = false;
  bool out_of_memory = false;
};

// Takes the decoded bytes as they stream in and stops the transfer the
// moment they would pass the cap, or when they find no room: no exception
// may cross the HTTPS client.
std::size_t take_bytes(char* data, std::size_t size, std::size_t count, void* user) noexcept {
  auto* body = static_cast<Body*>(user);
  const std::size_t len = size * count;
  // Comparing len with the room left, rather than size() plus len with the cap, cannot overflow,
  // because bytes never grow past the cap. Returning anything but len makes curl abort the
  // transfer.
  if (len > kMaxMapBodyBytes - body->bytes.size()) {
    body->too_big = true;
    return CURL_WRITEFUNC_ERROR;
  }
  try {
    body->bytes.append(data, len);
  } catch (...) {
    body->out_of_memory = true;
    return CURL_WRITEFUNC_ERROR;
  }
  return len;
}

// The bytes as text: one U+FFFD for each broken sequence.
std::string as_text(std::string bytes) {
  return text::utf8::is_valid(bytes) ? std::move(bytes) : text::utf8::lossy(bytes);
}

void init_curl_once() {
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)initialised;
}

}  // namespace

std::expected<std::string, std::string> download_text(const std::string& url, const DownloadSettings& settings) {
  init_curl_once();
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return std::unexpected(std::string("cannot start the HTTPS client"));
  CURL* h = curl.get();
  char error[CURL_ERROR_SIZE] = {};
  Body body;
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (settings.ca_file) curl_easy_setopt(h, CURLOPT_CAINFO, settings.ca_file->c_str());
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeout.count()));
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(h, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &take_bytes);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
  const CURLcode code = curl_easy_perform(h);
  // Memory exhaustion, in the callback or inside curl, is raised as std::bad_alloc rather than
  // returned as a message, and is checked before the size cap.
  if (body.out_of_memory || code == CURLE_OUT_OF_MEMORY) throw std::bad_alloc();
  if (body.too_big) return std::unexpected(fmt::format("response too big (more than {} bytes)", kMaxMapBodyBytes));
  // curl's detailed message when it filled the buffer, otherwise the generic text for the code.
  if (code != CURLE_OK) return std::unexpected(std::string(error[0] != '\0' ? error : curl_easy_strerror(code)));
  return as_text(std::move(body.bytes));
}

}  // namespace zr::places
