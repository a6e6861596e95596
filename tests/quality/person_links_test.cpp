/*
 * Tests `check_person_links` on the texts left in a person's unresolved links. Each text either
 * names a person by title or alias, giving a proposed identity link, or matches nothing and is
 * reported as unresolved.
 */
#include "quality/person_links.h"

#include <gtest/gtest.h>

#include "quality/audit_trees.h"

namespace zr::quality {
namespace {

using testing::TreeBuilder;

// Paul (@I1@) holds the links; Ann Tay (@I7@) is known as Annie; Tante is an
// alias of both @I8@ and @I10@; Bert's alias is Ann's note name.
TreeBuilder linked_tree() {
  TreeBuilder b;
  b.person("@I1@").display_name = "Paul";
  Person& ann = b.person("@I7@");
  ann.display_name = "Ann Tay";
  ann.aliases = {"Annie"};
  b.person("@I8@").aliases = {"Tante"};
  b.person("@I10@").aliases = {"Tante"};
  Person& bert = b.person("@I11@");
  bert.display_name = "Bert";
  bert.aliases = {"Ann Tay"};
  return b;
}

// Puts one text into Paul's parents, with the entry's first member empty, and returns the raised
// lines.
std::vector<std::string> parent_link(const std::string& link) {
  TreeBuilder b = linked_tree();
  b.tree.persons["@I1@"].unresolved_links.edit().parents = {{{}, {link}}};
  std::vector<Issue> issues;
  check_person_links(b.tree, issues);
  return testing::lines(issues);
}

// The proposal is the identity without its @ signs, then the note name.
std::string by_title(const std::string& link, const std::string& proposal) {
  return "unresolved_link_by_title [@I1@] Paul: the link " + link +
         " in parents names a person by title — the app links by identity: write " + proposal;
}

std::string unresolved(const std::string& link, const std::string& key = "parents") {
  return "unresolved_link [@I1@] Paul: the link " + link + " in " + key +
         " points at no note — it stays in the file untouched until that note is back";
}

TEST(QualityPersonLinks, TargetsAndTitles) {
  struct Case {
    std::string link;
    std::string expected;
  };
  // Inside brackets, the text is trimmed and anything after "#" or "|" is dropped; bare text is
  // trimmed too. An unclosed bracket or a different case ("ann tay") matches nothing. A display
  // name wins over Bert's alias of the same text. For the shared alias, "@I10@" sorts below "@I8@"
  // because '1' is below '8', so @I10@ is proposed.
  const Case cases[] = {
      {"[[Ann Tay|Mother]]", by_title("[[Ann Tay|Mother]]", "[[I7|Ann Tay]]")},
      {"[[Annie]]", by_title("[[Annie]]", "[[I7|Ann Tay]]")},  // an alias proposes the note name
      {"  [[ Ann Tay # Youth | Mum ]]", by_title("  [[ Ann Tay # Youth | Mum ]]", "[[I7|Ann Tay]]")},
      {" Ann Tay ", by_title(" Ann Tay ", "[[I7|Ann Tay]]")},
      {"[[Ann Tay", unresolved("[[Ann Tay")},
      {"ann tay", unresolved("ann tay")},
      {"[[Nobody]]", unresolved("[[Nobody]]")},
      {"[[Tante]]", by_title("[[Tante]]", "[[I10|N10]]")},  // a shared alias: the smaller identity in bytes
      {"[[Bert]]", by_title("[[Bert]]", "[[I11|Bert]]")},
  };
  // Each text raises exactly one issue.
  for (const Case& c : cases) EXPECT_EQ(parent_link(c.link), std::vector<std::string>{c.expected}) << c.link;
}

// Keys are reported in this order: parents, adoptive_parents, step_parents, foster_parents,
// marriages. Within parents, every text of every entry is reported in order, even where the
// entry's first member holds a known identity. The spouse text keeps its leading space in the
// message.
TEST(QualityPersonLinks, EveryKeyInItsOrder) {
  TreeBuilder b = linked_tree();
  UnresolvedLinks& links = b.tree.persons["@I1@"].unresolved_links.edit();
  links.parents = {{{"@I7@"}, {"[[A]]", "[[B]]"}}, {{}, {"[[C]]"}}};
  links.adoptive_parents = {{{}, {"[[D]]"}}};
  links.step_parents = {{{}, {"[[E]]"}}};
  links.foster_parents = {{{}, {"[[F]]"}}};
  MarriageRecord spouse;
  spouse.spouse = " [[Annie]]";
  links.marriages = {spouse};
  std::vector<Issue> issues;
  check_person_links(b.tree, issues);
  EXPECT_EQ(testing::lines(issues),
            (std::vector<std::string>{
                unresolved("[[A]]"), unresolved("[[B]]"), unresolved("[[C]]"), unresolved("[[D]]", "adoptive_parents"),
                unresolved("[[E]]", "step_parents"), unresolved("[[F]]", "foster_parents"),
                "unresolved_link_by_title [@I1@] Paul: the link  [[Annie]] in marriages names a person by title — the "
                "app links by identity: write [[I7|Ann Tay]]"}));
}

// A person with nothing in unresolved links raises nothing.
TEST(QualityPersonLinks, NoUnresolvedLinksNoIssues) {
  TreeBuilder b = linked_tree();
  std::vector<Issue> issues;
  check_person_links(b.tree, issues);
  EXPECT_TRUE(issues.empty());
}

}  // namespace
}  // namespace zr::quality
