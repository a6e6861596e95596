// The TOML writer: every kind of value, written so that it reads back equal.
#include "tomlfile/write.h"

#include <gtest/gtest.h>

#include "tomlfile/parse.h"

namespace zr::tomlfile {
namespace {

// Each given document is parsed, written back with append_entries and parsed again. The written
// text must match `want` byte for byte, and the second parse must equal the first. The cases pin
// the form: strings always come out basic with escapes, keys in byte order and quoted only when
// not bare, integers in decimal, exponents with an explicit sign, and datetimes with a `T`.
TEST(TomlWrite, EveryKindReadsBackEqual) {
  struct Case {
    const char* given;  // a document as another program may write it
    const char* want;   // as written back
  };
  // In the expected texts, plain values come before tables. Inline tables, empty ones included,
  // become [section] headers, and an array holding only tables becomes [[section]] entries. An
  // array that mixes values and tables stays inline, with a space inside each bracket.
  const Case cases[] = {
      {"s = 'C:\\it\"s'\n", "s = \"C:\\\\it\\\"s\"\n"},
      {"s = '''\nfirst line\n'''\n", "s = \"first line\\n\"\n"},
      {"s = \"\"\"\n\n\\tlead\"\"\"\n", "s = \"\\n\\tlead\"\n"},
      {"s = \"q\\\" b\\\\ \\u0001 \\u007F \\r\\f\\b é\"\n", "s = \"q\\\" b\\\\ \\u0001 \\u007F \\r\\f\\b é\"\n"},
      {"s = \"a '''\\n b\"\n", "s = \"a '''\\n b\"\n"},
      {"\"it's\" = 1\n\"two\\nlines\" = 2\n\"tab\\t\" = 3\n\"\" = 4\n\"a.b\" = 5\nbare-key_9 = 6\n",
       "\"\" = 4\n\"a.b\" = 5\nbare-key_9 = 6\n\"it's\" = 1\n\"tab\\t\" = 3\n\"two\\nlines\" = 2\n"},
      {"i = 0x7FFFFFFFFFFFFFFF\nj = -9223372036854775808\nk = 0o17\n",
       "i = 9223372036854775807\nj = -9223372036854775808\nk = 15\n"},
      {"f = 1.0\ng = -0.0\nh = 1e300\ni = 5e-324\nj = inf\nk = -inf\nl = nan\nm = 0.1\nn = 3e20\n",
       "f = 1.0\ng = -0.0\nh = 1e+300\ni = 5e-324\nj = inf\nk = -inf\nl = nan\nm = 0.1\nn = 3e+20\n"},
      {"b = true\nc = false\n", "b = true\nc = false\n"},
      {"d = 1979-05-27\nt = 07:32:00.999999\nu = 00:00:00\nl = 1979-05-27T07:32:00\n"
       "z = 1979-05-27T07:32:00Z\no = 1979-05-27 00:32:00.5-07:30\n",
       "d = 1979-05-27\nl = 1979-05-27T07:32:00\no = 1979-05-27T00:32:00.5-07:30\nt = 07:32:00.999999\n"
       "u = 00:00:00\nz = 1979-05-27T07:32:00Z\n"},
      {"a = []\nb = [1, [2, \"x\"], {k = 1}, {}]\nc = {}\nd = { \"q k\" = { x = [] } }\n",
       "a = []\nb = [ 1, [ 2, \"x\" ], { k = 1 }, {} ]\n\n[c]\n\n[d]\n\n[d.\"q k\"]\nx = []\n"},
      {"[t]\nx = 1\n[t.\"sub table\"]\ny = 2\n[[t.list]]\nz = 1\n[t.list.in]\nw = 1\n[[t.list]]\n[e]\n",
       "\n[e]\n\n[t]\nx = 1\n\n[[t.list]]\nz = 1\n\n[t.list.in]\nw = 1\n\n[[t.list]]\n\n[t.\"sub table\"]\ny = 2\n"},
      {"top = 1\n[[arr]]\na = 1\n[[arr]]\nb = [{c = 1}]\n",
       "top = 1\n\n[[arr]]\na = 1\n\n[[arr]]\n\n[[arr.b]]\nc = 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    auto given = parse(c.given);
    // The given text must itself be valid TOML, or the case says nothing about the writer.
    ASSERT_TRUE(given) << given.error().description;
    std::string text;
    append_entries(text, *given);
    // The exact text only fixes the chosen form; the equality of the two parsed tables below shows
    // that nothing was lost on the way.
    EXPECT_EQ(text, c.want);
    auto back = parse(text);
    ASSERT_TRUE(back) << back.error().description;
    EXPECT_EQ(*back, *given);
  }
}

}  // namespace
}  // namespace zr::tomlfile
