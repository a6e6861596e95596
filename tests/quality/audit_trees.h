#pragma once
// Small trees for the audit tests, and issues written as one line each.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/tree.h"
#include "quality/issue.h"

namespace zr::quality::testing {

inline std::optional<Event> dated(EventKind kind, std::optional<std::string> date) {
  if (!date) return std::nullopt;
  Event e = Event::empty(kind);
  e.date = std::move(date);
  return e;
}

inline Event event(EventKind kind, std::string date) { return *dated(kind, std::move(date)); }

// Builds a tree record by record; every person is named "N<identity digits>"
// unless given a name, so messages stay short.
struct TreeBuilder {
  Tree tree;

  Person& person(const std::string& id, std::optional<std::string> born = std::nullopt,
                 std::optional<std::string> died = std::nullopt, Sex sex = Sex::Unknown) {
    Person p;
    p.id = id;
    p.display_name = "N" + id.substr(2, id.size() - 3);
    p.sex = sex;
    p.birth = dated(EventKind::Birth, std::move(born));
    p.death = dated(EventKind::Death, std::move(died));
    return tree.persons.insert_or_assign(id, std::move(p)).first->second;
  }

  // A family in the slots as given; its children get it as a parent family
  // when they are persons of the tree.
  Family& family(const std::string& id, std::string a, std::optional<std::string> b,
                 std::vector<std::string> children = {}) {
    Family f;
    f.id = id;
    f.partner_a = std::move(a);
    f.partner_b = std::move(b);
    f.children = std::move(children);
    for (const std::string& c : f.children) {
      if (auto it = tree.persons.find(c); it != tree.persons.end()) it->second.parent_families.push_back(id);
    }
    return tree.families.insert_or_assign(id, std::move(f)).first->second;
  }
};

// "code [subject, subject] message", errors marked with a leading "!".
inline std::string line(const Issue& issue) {
  std::string s = issue.level == IssueLevel::Error ? "!" : "";
  s.append(issue.code_word()).append(" [");
  for (std::size_t i = 0; i < issue.subjects.size(); ++i) {
    if (i > 0) s.append(", ");
    s.append(issue.subjects[i]);
  }
  return s.append("] ").append(issue.message);
}

inline std::vector<std::string> lines(const std::vector<Issue>& issues) {
  std::vector<std::string> out;
  for (const Issue& i : issues) out.push_back(line(i));
  return out;
}

// Issues of a group run on its own, sorted, as lines.
template <class Group>
std::vector<std::string> sorted_lines(Group&& group) {
  std::vector<Issue> issues;
  group(issues);
  sort_issues(issues);
  return lines(issues);
}

}  // namespace zr::quality::testing
