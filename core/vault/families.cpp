#include "vault/families.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>

#include <fmt/format.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_sort.h>
#include <tbb/task_arena.h>

#include "person/citations.h"
#include "person/events.h"
#include "display/place_ref.h"
#include "text/text.h"
#include "text/wiki.h"

namespace zr::vault {
namespace {

using ParentSets = person::ParentSets;
// Views into the stem map's identities, which outlive the forming.
using ResolvedSets = std::vector<std::vector<std::string_view>>;

// Resolves each set's links through the stem map; sets with a link that
// names no person note are kept in `unresolved`.
ResolvedSets resolve_parent_set_links(const StemMap& ids_by_stem, const ParentSets& sets,
                                      std::vector<UnresolvedParentSet>& unresolved) {
  ResolvedSets out;
  for (const auto& set : sets) {
    UnresolvedParentSet kept;
    std::vector<std::string_view> resolved;
    for (const std::string& link : set) {
      std::string_view key = text::parse_wiki_link(link).target;
      if (key.empty()) continue;
      if (auto it = ids_by_stem.find(key); it != ids_by_stem.end()) {
        resolved.push_back(it->second);
      } else {
        kept.unresolved.push_back(link);
      }
    }
    if (!kept.unresolved.empty()) {
      kept.resolved.assign(resolved.begin(), resolved.end());
      unresolved.push_back(std::move(kept));
    }
    if (!resolved.empty()) out.push_back(std::move(resolved));
  }
  return out;
}

std::optional<std::string> trimmed(const std::optional<std::string>& s) {
  if (!s) return std::nullopt;
  return text::trimmed_non_blank(*s);
}

// The dated marriage, divorce and annulment of an entry, as events.
std::optional<Event> dated_event(EventKind kind, const std::optional<std::string>& date,
                                 const std::optional<std::string>& place, const std::optional<std::string>& note,
                                 std::vector<person::CitationFm> sources) {
  Event e = Event::empty(kind);
  e.citations = person::convert_citations(std::move(sources));
  e.date = trimmed(date);
  if (place && !text::is_blank(*place)) e.place = display::wiki_link_to_ref(*place);
  e.note = trimmed(note);
  if (!e.date && !e.place && !e.note && e.citations.empty()) return std::nullopt;
  return e;
}

template <class Optional>
void take_if_absent(Optional& mine, Optional& theirs) {
  if (!mine && theirs) mine = std::move(theirs);
}

// A couple as views into storage that outlives the forming; a pair orders
// like text::IdentityPair (first, then an absent second before any).
using CoupleKey = std::pair<std::string_view, std::optional<std::string_view>>;

struct CoupleKeyHash {
  std::size_t operator()(const CoupleKey& p) const noexcept {
    std::size_t h = std::hash<std::string_view>{}(p.first);
    return p.second ? h * 31 + std::hash<std::string_view>{}(*p.second) + 1 : h;
  }
};

CoupleKey ordered_couple(std::string_view a, std::string_view b) {
  if (a == b) return {a, std::nullopt};
  if (b < a) std::swap(a, b);
  return {a, b};
}

struct CandidateFamily {
  std::vector<std::string_view> children;
  std::map<std::string, ChildKind, std::less<>> child_kinds;
  std::vector<Event> events;
  std::vector<Citation> citations;
  PooledText note;
  std::vector<std::string> media;
  ExtraKeys extra;
  UnionKind union_kind = UnionKind::Marriage;
};

// Grouped by hash; numbered afterwards in couple-key order.
using Candidates = std::unordered_map<CoupleKey, CandidateFamily, CoupleKeyHash>;

CoupleKey marriage_key(const std::string& person, const MarriageRecord& record) {
  return record.spouse.empty() ? CoupleKey{person, std::nullopt} : ordered_couple(person, record.spouse);
}

// The spouse stays in the record: the key views it.
void merge_marriage_record(CandidateFamily& c, MarriageRecord& record) {
  if (c.union_kind == UnionKind::Marriage) c.union_kind = record.union_kind;
  for (Event& e : record.events) merge_or_push_entry(c.events, std::move(e));
  if (c.citations.empty()) c.citations = std::move(record.citations);
  if (!c.note) c.note = std::move(record.note);
  for (std::string& m : record.media) {
    if (std::ranges::find(c.media, m) == c.media.end()) c.media.push_back(std::move(m));
  }
  for (auto& [k, v] : record.extra) c.extra.try_emplace(k, std::move(v));
}

// Couples are split into shards by hash; a couple's contributions all reach
// one shard in pass order, so it sees them as one pass would.
constexpr std::size_t kShards = 16;
std::size_t shard_of(const CoupleKey& key) { return CoupleKeyHash{}(key) % kShards; }

}  // namespace

UnionKind union_kind_from_word(const std::optional<std::string>& word) {
  if (!word) return UnionKind::Marriage;
  // The words are ASCII, and no other character lower-cases into ASCII
  // letters that occur in them.
  std::string w(text::trim(*word));
  for (char& c : w) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (w == "partner" || w == "partners" || w == "partnership" || w == "unmarried" || w == "cohabitation") {
    return UnionKind::Partners;
  }
  if (w == "civil" || w == "civil union" || w == "civil partnership" || w == "registered partnership") {
    return UnionKind::Civil;
  }
  return UnionKind::Marriage;
}

void merge_or_push_entry(std::vector<Event>& events, Event n) {
  auto match = std::ranges::find_if(events, [&](const Event& m) {
    return m.kind == n.kind && (n.kind != EventKind::Other || m.label == n.label);
  });
  if (match == events.end()) {
    events.push_back(std::move(n));
    return;
  }
  Event& m = *match;
  take_if_absent(m.date, n.date);
  take_if_absent(m.place, n.place);
  take_if_absent(m.value, n.value);
  take_if_absent(m.note, n.note);
  take_if_absent(m.label, n.label);
  take_if_absent(m.cause, n.cause);
  take_if_absent(m.age, n.age);
  take_if_absent(m.agency, n.agency);
  take_if_absent(m.address, n.address);
  for (std::string& w : n.with) {
    if (std::ranges::find(m.with, w) == m.with.end()) m.with.push_back(std::move(w));
  }
  if (m.citations.empty()) m.citations = std::move(n.citations);
  for (auto& [k, v] : n.extra) m.extra.try_emplace(k, std::move(v));
}

MarriageRecord convert_marriage_fields(person::MarriageFm entry) {
  MarriageRecord r;
  r.events.reserve(entry.events.size());
  for (auto& fm : entry.events) {
    if (auto e = person::convert_event(std::move(fm))) r.events.push_back(std::move(*e));
  }
  std::pair<EventKind, std::optional<Event>> dated[] = {
      {EventKind::Marriage, dated_event(EventKind::Marriage, entry.married, entry.married_place, entry.married_note,
                                        std::move(entry.married_sources))},
      {EventKind::Divorce, dated_event(EventKind::Divorce, entry.divorced, entry.divorced_place, entry.divorced_note,
                                       std::move(entry.divorced_sources))},
      {EventKind::Annulment, dated_event(EventKind::Annulment, entry.annulled, entry.annulled_place,
                                         entry.annulled_note, std::move(entry.annulled_sources))},
  };
  for (auto& [kind, event] : dated) {
    if (event) merge_or_push_entry(r.events, std::move(*event));
  }
  r.union_kind = union_kind_from_word(entry.union_);
  r.extra = std::move(entry.extra);
  r.extra.erase("type");
  r.citations = person::convert_citations(std::move(entry.sources));
  r.spouse = std::move(entry.spouse);
  r.media = std::move(entry.media);
  r.note = std::move(entry.note);
  return r;
}

bool resolve_marriage_spouse(MarriageRecord& record, const StemMap& person_ids_by_stem) {
  std::string_view key = text::parse_wiki_link(record.spouse).target;
  if (key.empty()) {
    record.spouse.clear();
    return true;
  }
  auto it = person_ids_by_stem.find(key);
  if (it == person_ids_by_stem.end()) return false;
  record.spouse = it->second;
  return true;
}

std::pair<MarriageRecord, bool> convert_marriage_entry(person::MarriageFm entry, const StemMap& person_ids_by_stem) {
  MarriageRecord r = convert_marriage_fields(std::move(entry));
  const bool resolved = resolve_marriage_spouse(r, person_ids_by_stem);
  return {std::move(r), resolved};
}

NoteLinks note_links_of(person::PersonLinks links) {
  NoteLinks out{std::move(links.parents), std::move(links.adoptive_parents), std::move(links.step_parents),
                std::move(links.foster_parents), {}};
  out.marriages.reserve(links.marriages.size());
  for (auto& m : links.marriages) out.marriages.push_back(convert_marriage_fields(std::move(m)));
  return out;
}

void form_families(IdMap<Person>& persons, IdMap<Family>& families, IdMap<NoteLinks>& person_links,
                   const StemMap& person_ids_by_stem) {
  // Persons in identity byte order, each with the marriage records that
  // resolved: kept until the families are filled, as the couple keys view
  // their spouses.
  struct Work {
    const std::string* id;
    NoteLinks* links;
    std::vector<MarriageRecord> marriages;
  };
  std::vector<Work> work;
  work.reserve(person_links.size());
  for (auto& [id, links] : person_links) work.push_back({&id, &links, {}});
  // The identities are distinct, so the order is one whatever the sort.
  tbb::parallel_sort(work.begin(), work.end(), [](const Work& a, const Work& b) { return *a.id < *b.id; });

  // Each slice of persons resolves their links, hashes the contributions and
  // deals them to the shards; a shard takes the slices in order, all
  // children first, then all marriage records, so it sees its couples'
  // contributions as one pass over the persons in identity order would.
  struct Contribution {
    CoupleKey key;
    const std::string* child;
    ChildKind kind;
    MarriageRecord* record;
  };
  using Dealt = std::array<std::vector<Contribution>, kShards>;
  const std::size_t slices = std::clamp<std::size_t>(work.size() / 1024, 1, 64);
  std::vector<Dealt> dealt_children(slices);
  std::vector<Dealt> dealt_marriages(slices);
  std::vector<char> all_found(slices, 1);
  constexpr ChildKind kKinds[] = {ChildKind::Birth, ChildKind::Adopted, ChildKind::Step, ChildKind::Foster};
  tbb::parallel_for(std::size_t{0}, slices, [&](std::size_t slice) {
    const std::size_t end = work.size() * (slice + 1) / slices;
    for (std::size_t i = work.size() * slice / slices; i < end; ++i) {
      Work& w = work[i];
      // Lookups only read the map; each task writes its own persons.
      // The identity is then viewed in the persons' map, which outlives the links.
      Person* person = nullptr;
      if (auto p = persons.find(*w.id); p != persons.end()) {
        person = &p->second;
        w.id = &p->first;
      }
      NoteLinks& links = *w.links;
      UnresolvedLinks u;
      const ParentSets* sets[] = {&links.parents, &*links.adoptive_parents, &*links.step_parents,
                                  &*links.foster_parents};
      std::vector<UnresolvedParentSet>* kept[] = {&u.parents, &u.adoptive_parents, &u.step_parents,
                                                  &u.foster_parents};
      for (int k = 0; k < 4; ++k) {
        for (const auto& set : resolve_parent_set_links(person_ids_by_stem, *sets[k], *kept[k])) {
          CoupleKey key = set.size() == 1 ? CoupleKey{set[0], std::nullopt} : ordered_couple(set[0], set[1]);
          dealt_children[slice][shard_of(key)].push_back({key, w.id, kKinds[k], nullptr});
        }
      }
      // The records that resolve stay where they are, in order.
      std::vector<MarriageRecord>& records = links.marriages;
      std::size_t resolved = 0;
      for (MarriageRecord& record : records) {
        if (!resolve_marriage_spouse(record, person_ids_by_stem)) {
          u.marriages.push_back(std::move(record));
        } else if (&record != &records[resolved++]) {
          records[resolved - 1] = std::move(record);
        }
      }
      records.resize(resolved);
      for (MarriageRecord& r : records) {
        CoupleKey key = marriage_key(*w.id, r);
        dealt_marriages[slice][shard_of(key)].push_back({key, nullptr, ChildKind::Birth, &r});
      }
      // The records keep their places: the vector's storage moves with it.
      w.marriages = std::move(records);
      if (person) {
        person->unresolved_links = std::move(u);
      } else {
        all_found[slice] = 0;
      }
      // Spent: the texts are resolved or moved on.
      links = NoteLinks{};
    }
  });
  if (std::ranges::all_of(all_found, [](char found) { return found != 0; })) person_links.clear();
  std::vector<Candidates> shards(kShards);
  tbb::parallel_for(std::size_t{0}, kShards, [&](std::size_t shard) {
    Candidates& candidates = shards[shard];
    std::size_t count = 0;
    for (const Dealt& d : dealt_children) count += d[shard].size();
    for (const Dealt& d : dealt_marriages) count += d[shard].size();
    candidates.reserve(count);
    for (Dealt& d : dealt_children) {
      for (const Contribution& x : d[shard]) {
        CandidateFamily& c = candidates[x.key];
        const std::string& child = *x.child;
        // Children arrive person by person, so a repeat is always the last one.
        if (c.children.empty() || c.children.back() != child) c.children.push_back(child);
        if (x.kind != ChildKind::Birth) {
          auto [it, fresh] = c.child_kinds.try_emplace(child, x.kind);
          if (!fresh) it->second = std::max(it->second, x.kind);
        }
      }
      std::vector<Contribution>().swap(d[shard]);
    }
    for (Dealt& d : dealt_marriages) {
      for (const Contribution& x : d[shard]) merge_marriage_record(candidates[x.key], *x.record);
      std::vector<Contribution>().swap(d[shard]);
    }
  });

  std::vector<Candidates::value_type*> numbered;
  for (auto& candidates : shards) {
    for (auto& entry : candidates) numbered.push_back(&entry);
  }
  // The couples are distinct, so the numbering is one whatever the sort.
  tbb::parallel_sort(numbered.begin(), numbered.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  // Each family gets its number and its place in the map in numbering order;
  // the families are then filled on their own. The person lists below follow
  // that order.
  std::vector<Family*> formed(numbered.size());
  families.reserve(families.size() + numbered.size());
  for (std::size_t i = 0; i < numbered.size(); ++i) {
    std::string id = fmt::format("@F{}@", i + 1);
    auto [slot, fresh] = families.try_emplace(id);
    if (!fresh) slot->second = Family{};
    slot->second.id = std::move(id);
    formed[i] = &slot->second;
  }
  // Each family's members as persons (none where no person has the identity),
  // children first, then the two partners; found while the families are filled.
  std::vector<std::size_t> first_member(numbered.size() + 1);
  for (std::size_t i = 0; i < numbered.size(); ++i) {
    first_member[i + 1] = first_member[i] + numbered[i]->second.children.size() + 2;
  }
  std::vector<Person*> members(first_member.back());
  auto person_of = [&](const std::string& id) -> Person* {
    auto it = persons.find(id);
    return it == persons.end() ? nullptr : &it->second;
  };
  tbb::parallel_for(std::size_t{0}, numbered.size(), [&](std::size_t i) {
    const CoupleKey& key = numbered[i]->first;
    CandidateFamily& c = numbered[i]->second;
    Family& f = *formed[i];
    std::ranges::sort(c.children);
    f.partner_a = std::string(key.first);
    if (key.second) f.partner_b = std::string(*key.second);
    f.children.assign(c.children.begin(), c.children.end());
    f.child_kinds = std::move(c.child_kinds);
    f.events = std::move(c.events);
    f.citations = std::move(c.citations);
    f.note = std::move(c.note);
    f.media = std::move(c.media);
    f.extra = std::move(c.extra);
    f.union_kind = c.union_kind;
    Person** m = &members[first_member[i]];
    for (const std::string& child : f.children) *m++ = person_of(child);
    m[0] = person_of(f.partner_a);
    m[1] = f.partner_b ? person_of(*f.partner_b) : nullptr;
  });

  // The spent shards and work go first (the keys viewed the spouses of the
  // records: both go only now), so the person lists reuse their memory.
  std::vector<Candidates::value_type*>().swap(numbered);
  tbb::parallel_for(std::size_t{0}, std::max(shards.size(), work.size()), [&](std::size_t i) {
    if (i < shards.size()) Candidates().swap(shards[i]);
    if (i < work.size()) std::vector<MarriageRecord>().swap(work[i].marriages);
  });
  std::vector<Candidates>().swap(shards);
  std::vector<Work>().swap(work);

  // The person lists, in numbering order. The persons are shared out among
  // the workers by address; each worker takes the families in order and
  // fills the lists of its own persons.
  const std::size_t list_shards = 2 * static_cast<std::size_t>(tbb::this_task_arena::max_concurrency());
  auto list_shard_of = [&](const Person* p) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ULL >> 32) %
           list_shards;
  };
  tbb::parallel_for(std::size_t{0}, list_shards, [&](std::size_t shard) {
    for (std::size_t i = 0; i < formed.size(); ++i) {
      const std::size_t partners = first_member[i + 1] - 2;
      for (std::size_t j = first_member[i]; j < first_member[i + 1]; ++j) {
        Person* p = members[j];
        if (p == nullptr || list_shard_of(p) != shard) continue;
        (j < partners ? p->parent_families : p->own_families).push_back(formed[i]->id);
      }
    }
  });
}

std::optional<std::pair<std::string_view, std::string_view>> ParentLinkCursor::next() {
  const std::vector<UnresolvedParentSet>* lists[] = {&links_->parents, &links_->adoptive_parents,
                                                     &links_->step_parents, &links_->foster_parents};
  while (key_ < 4) {
    const auto& sets = *lists[key_];
    while (set_ < sets.size()) {
      const auto& texts = sets[set_].unresolved;
      if (text_ < texts.size()) return std::pair{kParentSetKeys[key_], std::string_view(texts[text_++])};
      ++set_;
      text_ = 0;
    }
    ++key_;
    set_ = 0;
  }
  return std::nullopt;
}

}  // namespace zr::vault
