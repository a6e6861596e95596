#include "quality/ancestry.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "display/names.h"
#include "quality/records.h"

namespace zr::quality {
namespace {

using Node = std::uint32_t;
constexpr Node kUnvisited = std::numeric_limits<Node>::max();

// The parent graph over the persons: an edge from each person to each
// partner of its parent families who is a person. A parent who names no
// person has no parents of its own, so it can lie on no loop and is left out.
struct ParentGraph {
  std::vector<const std::string*> ids;  // node -> identity
  std::vector<Node> first;              // node -> start of its edges; one more entry at the end
  std::vector<Node> parents;

  std::span<const Node> parents_of(Node v) const { return {parents.data() + first[v], parents.data() + first[v + 1]}; }
};

ParentGraph build_parent_graph(const Tree& tree) {
  ParentGraph g;
  g.ids.reserve(tree.persons.size());
  std::unordered_map<std::string_view, Node> node_of;
  node_of.reserve(tree.persons.size());
  for (const auto& [id, person] : tree.persons) {
    node_of.emplace(id, static_cast<Node>(g.ids.size()));
    g.ids.push_back(&id);
  }
  g.first.reserve(g.ids.size() + 1);
  for (const auto& [id, person] : tree.persons) {  // the same order as the numbering
    g.first.push_back(static_cast<Node>(g.parents.size()));
    for (const std::string& family_id : person.parent_families) {
      const auto family = tree.families.find(family_id);
      if (family == tree.families.end()) continue;
      for (const std::string* partner : FamilyPartners(family->second)) {
        if (const auto p = node_of.find(*partner); p != node_of.end()) g.parents.push_back(p->second);
      }
    }
  }
  g.first.push_back(static_cast<Node>(g.parents.size()));
  return g;
}

// Tarjan's strongly connected components with an explicit stack of frames.
// A node lies on a loop when its component holds two or more nodes, or it
// is its own parent.
std::vector<bool> nodes_on_loops(const ParentGraph& g) {
  const std::size_t n = g.ids.size();
  std::vector<Node> order(n, kUnvisited);  // discovery number
  std::vector<Node> low(n, 0);
  std::vector<bool> on_stack(n, false);
  std::vector<bool> on_loop(n, false);
  std::vector<Node> component_stack;
  struct Frame {
    Node v;
    Node next_edge;
  };
  std::vector<Frame> frames;
  Node counter = 0;

  auto discover = [&](Node v) {
    order[v] = low[v] = counter++;
    component_stack.push_back(v);
    on_stack[v] = true;
    frames.push_back({v, g.first[v]});
  };

  for (Node root = 0; root < n; ++root) {
    if (order[root] != kUnvisited) continue;
    discover(root);
    while (!frames.empty()) {
      Frame& f = frames.back();
      const Node v = f.v;
      if (f.next_edge < g.first[v + 1]) {
        const Node w = g.parents[f.next_edge++];
        if (order[w] == kUnvisited) {
          discover(w);  // invalidates f
        } else if (on_stack[w]) {
          low[v] = std::min(low[v], order[w]);
        }
        continue;
      }
      frames.pop_back();
      if (!frames.empty()) {
        const Node u = frames.back().v;
        low[u] = std::min(low[u], low[v]);
      }
      if (low[v] != order[v]) continue;
      std::size_t size = 0;
      const std::size_t top = component_stack.size();
      std::size_t bottom = top;
      do {
        --bottom;
        on_stack[component_stack[bottom]] = false;
        ++size;
      } while (component_stack[bottom] != v);
      if (size >= 2) {
        for (std::size_t i = bottom; i < top; ++i) on_loop[component_stack[i]] = true;
      } else if (std::ranges::find(g.parents_of(v), v) != g.parents_of(v).end()) {
        on_loop[v] = true;
      }
      component_stack.resize(bottom);
    }
  }
  return on_loop;
}

}  // namespace

void check_ancestry_cycles(const Tree& tree, std::vector<Issue>& issues) {
  const ParentGraph graph = build_parent_graph(tree);
  const std::vector<bool> on_loop = nodes_on_loops(graph);
  for (Node v = 0; v < graph.ids.size(); ++v) {
    if (!on_loop[v]) continue;
    const std::string& id = *graph.ids[v];
    issues.push_back(make_issue(IssueCode::AncestryCycle, {id}, {{"name", display::display_name_for_id(tree, id)}}));
  }
}

}  // namespace zr::quality
