/*
 * Finds citations whose source title is shared by two or more sources, so the citation could mean
 * any of them. Sources are grouped by trimmed title and ordered by their S number. Persons' and
 * families' citations are then fed to an accumulator that counts them per title. One counted issue
 * per title is appended, in byte order of titles.
 */
#include "quality/source_refs.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <span>

#include "model/fact_walk.h"
#include "quality/record_access.h"
#include "text/text.h"
#include "text/wiki.h"

namespace zr::quality {
namespace {

constexpr std::uint64_t kUnnumbered = std::numeric_limits<std::uint64_t>::max();

// The value of "S" and digits, saturating; kUnnumbered for any other text.
std::uint64_t source_number(std::string_view bare) {
  // Needs "S" and at least one digit: "S12" gives 12, while "S" or "S1a" give kUnnumbered, which
  // sorts after every number.
  if (bare.size() < 2 || bare.front() != 'S') return kUnnumbered;
  std::uint64_t value = 0;
  for (const char c : bare.substr(1)) {
    if (c < '0' || c > '9') return kUnnumbered;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying: if value*10+digit would pass the maximum, the text is treated as
    // unnumbered instead of wrapping.
    if (value > (kUnnumbered - digit) / 10) return kUnnumbered;
    value = value * 10 + digit;
  }
  return value;
}

struct AmbiguousSourceRef {
  std::uint64_t citation_count = 0;
  std::set<std::string> owners;
  std::vector<std::string> source_ids;  // at-signs stripped, in source identity order
};

class Accumulator {
 public:
  explicit Accumulator(const SourceTitleGroups& groups) : groups_(groups) {}

  // One citation held by `owners` (a person, or a family's partners).
  void note(std::span<const std::string* const> owners, const Citation& citation) {
    // Reference citations are skipped, and with no titled sources nothing can match.
    if (citation.source.is_reference() || groups_.empty()) return;
    const std::string_view title = text::trim(text::parse_wiki_link(citation.source.text.str()).target);
    if (title.empty()) return;
    const auto group = groups_.find(title);
    // A title held by a single source is unambiguous and raises nothing.
    if (group == groups_.end() || group->second.size() < 2) return;
    auto [it, fresh] = refs_.try_emplace(std::string(title));
    AmbiguousSourceRef& ref = it->second;
    // The candidates are filled once per title, in the group's S-number order. Later citations
    // only add to the count and the owners.
    if (fresh) {
      for (const std::string* id : group->second) ref.source_ids.push_back(text::strip_xref_ats(*id));
    }
    ++ref.citation_count;
    // Owners go into a set, so a person citing the title several times is listed once.
    for (const std::string* owner : owners) ref.owners.insert(*owner);
  }

  void note_all(std::span<const std::string* const> owners, const std::vector<Citation>& citations) {
    for (const Citation& c : citations) note(owners, c);
  }

  const std::map<std::string, AmbiguousSourceRef>& refs() const { return refs_; }

 private:
  const SourceTitleGroups& groups_;
  std::map<std::string, AmbiguousSourceRef> refs_;  // by title, byte order
};

}  // namespace

std::pair<std::uint64_t, std::string_view> source_id_sort_key(std::string_view id) {
  // Ties on the number, such as two unnumbered identities, fall back to the full identity text.
  return {source_number(text::strip_xref_ats(id)), id};
}

bool source_id_less(std::string_view a, std::string_view b) { return source_id_sort_key(a) < source_id_sort_key(b); }

SourceTitleGroups group_sources_by_title(const IdMap<Source>& sources) {
  SourceTitleGroups groups;
  for (const auto& [id, source] : sources) {
    const std::string_view title = text::trim(source.title);
    if (!title.empty()) groups[title].push_back(&id);
  }
  for (auto& [title, ids] : groups) {
    if (ids.size() >= 2) {
      // Only groups of two or more are sorted, since only those can reach an issue.
      std::ranges::stable_sort(ids, [](const std::string* a, const std::string* b) { return source_id_less(*a, *b); });
    }
  }
  return groups;
}

void check_source_refs(const Tree& tree, std::vector<Issue>& issues) {
  const SourceTitleGroups groups = group_sources_by_title(tree.sources);
  Accumulator acc(groups);
  // Every citation of a record, held by `owners`.
  auto note_record = [&](const auto& record, std::span<const std::string* const> owners) {
    for_each_citation_list(record, [&](const std::vector<Citation>& citations) { acc.note_all(owners, citations); });
  };
  for (const auto& [id, person] : tree.persons) {
    const std::string* owner[] = {&id};
    note_record(person, owner);
  }
  for (const auto& [id, family] : tree.families) {
    const FamilyPartners partners(family);
    note_record(family, partners.ids());
  }
  for (const auto& [title, ref] : acc.refs()) {
    issues.push_back(make_counted_issue(IssueCode::AmbiguousSourceReference, ref.citation_count,
                                        {ref.owners.begin(), ref.owners.end()},
                                        {{"title", title}, {"ids", join_texts(ref.source_ids, ", ")}}));
  }
}

}  // namespace zr::quality
