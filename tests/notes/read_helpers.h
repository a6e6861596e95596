#pragma once
// Reading a front-matter text in the notes tests: the accepted record, or a
// rejection whose text holds a given message.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "yaml/node_reader.h"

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
  EXPECT_NE(r.error().text().find(message), std::string::npos) << text << "\n -> " << r.error().text();
}

// How `identify` names the first key of a mapping: the field's name, "other "
// and the text of an undeclared key, or the error text.
template <class Identify>
std::string identify_first_key(const std::string& text, Identify&& identify) {
  auto doc = yaml::Document::parse(text);
  yaml::ReadContext ctx(doc);
  auto root = yaml::Reader::root(ctx);
  std::string out;
  auto walked = yaml::for_each_entry(root, [&](const yaml::Reader& key, const yaml::Reader&) {
    auto k = identify(key);
    if (!k) {
      out = k.error().text();
    } else {
      out = k->declared ? std::string(k->name) : "other " + std::string(k->name);
    }
    return yaml::Result<void>(std::unexpected(yaml::Error::message("first key only")));
  });
  EXPECT_FALSE(walked);
  return out;
}

}  // namespace zr::notes::test_support
