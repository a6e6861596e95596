#pragma once
// Reading a front-matter text in the notes tests: the accepted record, or a
// rejection whose text holds a given message.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zr::notes::test_support {

template <class Read>
auto read_ok(Read&& read, std::string_view text) {
  auto r = read(text);
  EXPECT_TRUE(r.has_value()) << text << "\n -> " << (r ? "" : r.error().text());
  using Record = std::remove_cvref_t<decltype(*r)>;
  return r ? std::move(*r) : Record{};
}

template <class Read>
void expect_rejected(Read&& read, std::string_view text, std::string_view message) {
  auto r = read(text);
  ASSERT_FALSE(r.has_value()) << text;
  EXPECT_NE(r.error().text().find(message), std::string::npos)
      << text << "\n -> " << r.error().text();
}

}  // namespace zr::notes::test_support
