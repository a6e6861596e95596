#include "quality/ancestry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "display/names.h"
#include "parallel/ordered.h"
#include "quality/flat_index.h"
#include "quality/record_access.h"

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

// The partners of a family who are persons, as nodes.
struct PartnerNodes {
  std::array<Node, 2> nodes{};
  std::uint8_t count = 0;
};

ParentGraph build_parent_graph(const Tree& tree) {
  ParentGraph g;
  const std::size_t n = tree.persons.size();
  std::vector<const Person*> persons;
  persons.reserve(n);
  g.ids.reserve(n);
  FlatIndex<Node> node_of(n);
  for (const auto& [id, person] : tree.persons) {
    node_of.find_or_add(id, static_cast<Node>(g.ids.size()));
    g.ids.push_back(&id);
    persons.push_back(&person);
  }
  FlatIndex<PartnerNodes> families(tree.families.size());
  for (const auto& [id, family] : tree.families) {
    PartnerNodes partners;
    for (const std::string* partner : FamilyPartners(family)) {
      if (const Node* p = node_of.find(*partner)) partners.nodes[partners.count++] = *p;
    }
    families.find_or_add(id, partners);
  }

  // Each person's parents, found on the pool chunk by chunk, then laid out
  // one person after the other.
  constexpr std::size_t kChunk = 2048;
  g.first.assign(n + 1, 0);
  const std::vector<std::vector<Node>> chunk_parents = parallel::ordered_chunks<std::vector<Node>>(
      n, kChunk, [&](std::size_t begin, std::size_t end, std::vector<Node>& found) {
        for (std::size_t v = begin; v < end; ++v) {
          for (const std::string& family_id : persons[v]->parent_families) {
            const PartnerNodes* partners = families.find(family_id);
            if (partners == nullptr) continue;
            found.insert(found.end(), partners->nodes.begin(), partners->nodes.begin() + partners->count);
            g.first[v + 1] += partners->count;
          }
        }
      });
  for (std::size_t v = 0; v < n; ++v) g.first[v + 1] += g.first[v];
  g.parents.reserve(g.first[n]);
  for (const std::vector<Node>& part : chunk_parents) g.parents.insert(g.parents.end(), part.begin(), part.end());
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
