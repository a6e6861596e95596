/*
 * Checks how parse_wiki_link splits a link into target, anchor and alias. Whitespace around the
 * link is trimmed, a no-break space included. The first `|` splits off the alias, and a `#` before
 * it splits off the anchor. Text that is not wrapped in one outer pair of double brackets is kept
 * whole as the target. A second test checks that the parsed parts point into the given string and
 * that wiki_link_to_owned holds the same parts.
 */
#include <gtest/gtest.h>

#include "text/wiki.h"

using namespace zr::text;

namespace {
using O = std::optional<std::string_view>;
}

TEST(WikiParse, Table) {
  struct Case {
    const char* in;
    std::string_view target;
    O anchor;
    O alias;
  } cases[] = {
      {"[[Parish register]]", "Parish register", {}, {}},
      {" \t[[ I12 # Birth | Mother ]]\xC2\xA0", "I12", "Birth", "Mother"},
      {"[[A|B#C]]", "A", {}, "B#C"},
      {"[[A#B#C]]", "A", "B#C", {}},
      {"[[A|B|C]]", "A", {}, "B|C"},
      {"[[a|]]", "a", {}, ""},
      {"[[|x]]", "", {}, "x"},
      {"[[]]", "", {}, {}},
      {"[[[a]]]", "[a]", {}, {}},
      {"[[a]] and [[b]]", "a]] and [[b", {}, {}},
      {"[[a]", "[[a]", {}, {}},
      {"[a]]", "[a]]", {}, {}},
      {"x [[a]]", "x [[a]]", {}, {}},
      {" Krak\xC3\xB3w#1|x ", "Krak\xC3\xB3w#1|x", {}, {}},
      {"[[a#]]", "a", "", {}},
      {"[[]", "[[]", {}, {}},
  };
  for (const auto& c : cases) {
    WikiLink link = parse_wiki_link(c.in);
    EXPECT_EQ(link.target, c.target) << c.in;
    EXPECT_EQ(link.anchor, c.anchor) << c.in;
    EXPECT_EQ(link.alias, c.alias) << c.in;
  }
}

TEST(WikiParse, ViewsPointIntoTheText) {
  std::string text = "[[I1#b|c]]";
  WikiLink link = parse_wiki_link(text);
  // The target starts two bytes in, right after the opening "[[", so the view borrows from `text`
  // and is only good while `text` lives.
  EXPECT_EQ(link.target.data(), text.data() + 2);
  OwnedWikiLink owned = wiki_link_to_owned(text);
  EXPECT_EQ(owned, (OwnedWikiLink{"I1", "b", "c"}));
}
