#include "vault/families.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>
#include <type_traits>

#include <fmt/format.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/parallel_sort.h>
#include <tbb/task_arena.h>

#include "display/place_ref.h"
#include "parallel/prefetch.h"
#include "person/citations.h"
#include "person/events.h"
#include "text/text.h"
#include "text/wiki.h"
#include "vault/parent_links.h"

namespace zr::vault {
namespace {

std::optional<std::string> trimmed(const std::optional<std::string>& s) {
  if (!s) return std::nullopt;
  return text::trimmed_non_blank(*s);
}

// The dated marriage, divorce and annulment of an entry, as events.
std::optional<Event> dated_event(EventKind kind, const std::optional<std::string>& date,
                                 const std::optional<std::string>& place, const std::optional<std::string>& note,
                                 std::vector<person::CitationFm> sources) {
  // Most entries have neither divorce nor annulment: nothing is built for them.
  if (!date && !place && !note && sources.empty()) return std::nullopt;
  Event e = Event::empty(kind);
  e.citations = person::convert_citations(std::move(sources));
  e.date = trimmed(date);
  if (place && !text::is_blank(*place)) e.place = display::pooled_place_ref(*place);
  e.note = trimmed(note);
  if (!e.date && !e.place && !e.note && e.citations.empty()) return std::nullopt;
  return e;
}

template <class Optional>
void take_if_absent(Optional& mine, Optional& theirs) {
  if (!mine && theirs) mine = std::move(theirs);
}

// A couple: the only partner, or the two with the smaller identity first.
struct CoupleKey {
  PersonEntry* a;
  PersonEntry* b;  // none for a family of one partner
  friend bool operator==(const CoupleKey&, const CoupleKey&) = default;
};

std::size_t couple_hash(const CoupleKey& k) {
  std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.a) * 0x9E3779B97F4A7C15ULL;
  h ^= reinterpret_cast<std::uintptr_t>(k.b) + 0x7F4A7C159E3779B9ULL + (h << 6) + (h >> 2);
  return static_cast<std::size_t>(h ^ (h >> 29));
}

CoupleKey ordered_couple(PersonEntry* a, PersonEntry* b) {
  if (b == nullptr || a == b) return {a, nullptr};
  if (b->first < a->first) std::swap(a, b);
  return {a, b};
}

// What one person note gives a couple: a child, or a marriage record (the
// person's record at `order`).
struct ChildContribution {
  CoupleKey key;
  PersonEntry* child;
  ChildKind kind;
};
struct MarriageContribution {
  CoupleKey key;
  PersonEntry* person;
  std::uint32_t order;
  MarriageRecord* record;
};

// Everything given to one couple: a run of each of its shard's sorted
// contribution lists.
struct Couple {
  CoupleKey key;
  std::uint64_t order_a = 0;
  std::uint64_t order_b = 0;
  std::span<ChildContribution> children;
  std::span<MarriageContribution> marriages;
};

// Any fixed order of couples, to bring each couple's contributions together.
bool key_before(const CoupleKey& x, const CoupleKey& y) {
  const auto a = [](const CoupleKey& k) { return reinterpret_cast<std::uintptr_t>(k.a); };
  const auto b = [](const CoupleKey& k) { return reinterpret_cast<std::uintptr_t>(k.b); };
  return a(x) != a(y) ? a(x) < a(y) : b(x) < b(y);
}

// The distinct couples of two lists sorted by key_before.
template <class A, class B>
std::size_t couple_count(const A& a, const B& b) {
  std::size_t n = 0, i = 0, j = 0;
  const CoupleKey* last = nullptr;
  while (i < a.size() || j < b.size()) {
    const CoupleKey& key = j == b.size() || (i < a.size() && key_before(a[i].key, b[j].key)) ? a[i++].key : b[j++].key;
    if (last == nullptr || !(*last == key)) ++n;
    last = &key;
  }
  return n;
}

// Couple order: the first partner's identity in byte order, then an absent
// second partner before any, then the second's identity.
bool couple_before(const Couple* x, const Couple* y) {
  if (x->key.a != y->key.a) {
    if (x->order_a != y->order_a) return x->order_a < y->order_a;
    return x->key.a->first < y->key.a->first;
  }
  if (x->key.b == nullptr || y->key.b == nullptr) return x->key.b == nullptr && y->key.b != nullptr;
  if (x->order_b != y->order_b) return x->order_b < y->order_b;
  return x->key.b->first < y->key.b->first;
}

// Two accounts of one event, which merge_or_push_entry merges: the same
// kind, and for kind other the same label.
bool same_entry(const Event& a, const Event& b) {
  return a.kind == b.kind && (a.kind != EventKind::Other || a.label == b.label);
}

// True when no two events would merge.
bool events_distinct(const std::vector<Event>& events) {
  for (std::size_t i = 0; i < events.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (same_entry(events[i], events[j])) return false;
    }
  }
  return true;
}

// Merged in the order of one pass over the persons in identity byte order.
// The record is spent: what is not taken is freed at once, as the family
// grows, rather than with the note's links.
void merge_marriage_record(Family& f, MarriageRecord& record) {
  if (f.union_kind == UnionKind::Marriage) f.union_kind = record.union_kind;
  // The first record's events, when none of them merge, are the family's
  // events as they stand.
  if (f.events.empty() && events_distinct(record.events)) {
    f.events = std::move(record.events);
  } else {
    for (Event& e : record.events) merge_or_push_entry(f.events, std::move(e));
  }
  if (f.citations.empty()) f.citations = std::move(record.citations);
  if (!f.note) f.note = std::move(record.note);
  for (std::string& m : record.media) {
    if (std::ranges::find(f.media, m) == f.media.end()) f.media.push_back(std::move(m));
  }
  for (auto& [k, v] : record.extra) f.extra.try_emplace(k, std::move(v));
  record = MarriageRecord{};
}

// The person a link names, through the stem map; none for a link to no
// person note.
PersonEntry* person_named(std::string_view target, const PersonStemMap& stems) {
  auto it = stems.find(target);
  return it == stems.end() ? nullptr : it->second;
}

// Couples are split into shards by hash; a shard groups its couples'
// contributions on its own.
constexpr std::size_t kShards = 16;
std::size_t shard_of(const CoupleKey& key) { return couple_hash(key) >> 7 & (kShards - 1); }

struct Dealt {
  std::array<std::vector<ChildContribution>, kShards> children;
  std::array<std::vector<MarriageContribution>, kShards> marriages;
};

// Resolves one note's links: each parent set and each marriage whose links
// all name person notes gives its couple a contribution; the others are kept
// as the person's unresolved links.
void resolve_note_links(LinkedNote& note, const PersonStemMap& stems, Dealt& out, std::vector<PersonEntry*>& resolved) {
  NoteLinks& links = note.links.mapped();
  UnresolvedLinks u;
  // Absent sets (most notes have no adoptive, step or foster parents) are null.
  person::ParentSets* sets[] = {&links.parents, links.adoptive_parents.get(), links.step_parents.get(),
                                links.foster_parents.get()};
  static_assert(std::extent_v<decltype(sets)> == kParentSets.size(), "one per parent-set key, in their order");
  for (std::size_t k = 0; k < kParentSets.size(); ++k) {
    if (sets[k] == nullptr) continue;
    for (auto& set : *sets[k]) {
      UnresolvedParentSet kept;
      resolved.clear();
      for (auto& link : set) {
        std::string_view target = text::parse_wiki_link(link).target;
        if (target.empty()) continue;
        if (PersonEntry* p = person_named(target, stems)) {
          resolved.push_back(p);
        } else {
          kept.unresolved.push_back(std::move(link));
        }
      }
      if (!kept.unresolved.empty()) {
        kept.resolved.reserve(resolved.size());
        for (const PersonEntry* p : resolved) kept.resolved.push_back(p->first);
        (u.*kParentSets[k].unresolved).push_back(std::move(kept));
      }
      if (resolved.empty()) continue;
      const CoupleKey key = ordered_couple(resolved[0], resolved.size() == 1 ? nullptr : resolved[1]);
      out.children[shard_of(key)].push_back({key, note.person, kParentSets[k].kind});
    }
    // Spent: the texts are resolved or kept.
    person::ParentSets().swap(*sets[k]);
  }
  std::uint32_t order = 0;
  for (MarriageRecord& record : links.marriages) {
    std::string_view target = text::parse_wiki_link(record.spouse).target;
    PersonEntry* spouse = nullptr;
    if (!target.empty() && (spouse = person_named(target, stems)) == nullptr) {
      u.marriages.push_back(std::move(record));
      continue;
    }
    // A blank spouse link makes a family of the person alone.
    const CoupleKey key = ordered_couple(note.person, spouse);
    out.marriages[shard_of(key)].push_back({key, note.person, order++, &record});
  }
  note.person->second.unresolved_links = std::move(u);
}

// Each slice of notes resolves its links and deals the contributions to
// the shards.
std::vector<Dealt> deal_contributions(std::vector<LinkedNote>& notes, const PersonStemMap& stems) {
  const std::size_t slices = std::clamp<std::size_t>(notes.size() / 1024, 1, 64);
  std::vector<Dealt> dealt(slices);
  tbb::parallel_for(std::size_t{0}, slices, [&](std::size_t slice) {
    std::vector<PersonEntry*> resolved;
    const std::size_t end = notes.size() * (slice + 1) / slices;
    for (std::size_t i = notes.size() * slice / slices; i < end; ++i) {
      if (i + parallel::kPrefetchAhead < end) {
        parallel::prefetch_head(notes[i + parallel::kPrefetchAhead].person);
        parallel::prefetch_head(&notes[i + parallel::kPrefetchAhead].links.mapped());
      }
      resolve_note_links(notes[i], stems, dealt[slice], resolved);
    }
  });
  return dealt;
}

// One shard's contributions, each kind in one list sorted by couple, and
// its couples, each a run of those lists: a couple costs no list of its own.
struct Shard {
  std::vector<ChildContribution> children;
  std::vector<MarriageContribution> marriages;
  std::vector<Couple> couples;
};

// Gathers the shard's contributions from every slice, the dealt lists going
// as they are gathered, and cuts them into the couples' runs.
void gather_shard(std::vector<Dealt>& dealt, std::size_t shard, Shard& s) {
  auto gather = [&](auto& into, auto list_of) {
    std::size_t count = 0;
    for (Dealt& d : dealt) count += list_of(d).size();
    into.reserve(count);
    for (Dealt& d : dealt) {
      auto& list = list_of(d);
      into.insert(into.end(), list.begin(), list.end());
      std::remove_reference_t<decltype(list)>().swap(list);
    }
    std::ranges::sort(into, key_before, [](const auto& x) -> const CoupleKey& { return x.key; });
  };
  gather(
      s.children, [shard](Dealt & d) -> auto& { return d.children[shard]; });
  gather(
      s.marriages, [shard](Dealt & d) -> auto& { return d.marriages[shard]; });
  std::span<ChildContribution> children(s.children);
  std::span<MarriageContribution> marriages(s.marriages);
  // The run of `list` that gives the couple `key`, taken off its front.
  auto run_of = [](auto& list, const CoupleKey& key) {
    std::size_t n = 0;
    while (n < list.size() && list[n].key == key) ++n;
    auto run = list.first(n);
    list = list.subspan(n);
    return run;
  };
  s.couples.reserve(couple_count(s.children, s.marriages));
  while (!children.empty() || !marriages.empty()) {
    const CoupleKey key = marriages.empty() || (!children.empty() && key_before(children[0].key, marriages[0].key))
                              ? children[0].key
                              : marriages[0].key;
    s.couples.push_back({key, text::byte_order_head(key.a->first), key.b ? text::byte_order_head(key.b->first) : 0,
                         run_of(children, key), run_of(marriages, key)});
  }
}

std::vector<Shard> group_by_couple(std::vector<Dealt>& dealt) {
  std::vector<Shard> shards(kShards);
  tbb::parallel_for(std::size_t{0}, kShards, [&](std::size_t shard) { gather_shard(dealt, shard, shards[shard]); });
  return shards;
}

// Every couple, in numbering order. The couples are distinct, so the
// numbering is one whatever the sort.
std::vector<Couple*> number_couples(std::vector<Shard>& shards) {
  std::vector<Couple*> numbered;
  for (Shard& s : shards) {
    for (Couple& c : s.couples) numbered.push_back(&c);
  }
  tbb::parallel_sort(numbered.begin(), numbered.end(), couple_before);
  return numbered;
}

// The families in numbering order, each in a map node of its own, and each
// family's members: children first, then the partners.
struct FormedFamilies {
  std::vector<IdMap<Family>::node_type> nodes;
  std::vector<Family*> formed;
  std::vector<std::size_t> first_member;  // one more than the families
  std::vector<PersonEntry*> members;
};

// Makes and fills the family numbered `i` from its couple's contributions.
void fill_family(Couple& c, std::size_t i, FormedFamilies& out) {
  // An emptied map keeps its buckets: only the node is allocated.
  thread_local IdMap<Family> made;
  out.nodes[i] = made.extract(made.try_emplace(fmt::format("@F{}@", i + 1)).first);
  Family& f = out.nodes[i].mapped();
  f.id = out.nodes[i].key();
  out.formed[i] = &f;
  f.partner_a = c.key.a->first;
  if (c.key.b) f.partner_b = c.key.b->first;
  // Children in identity byte order, each once, with the latest kind
  // that is not birth.
  std::ranges::sort(c.children, [](const ChildContribution& x, const ChildContribution& y) {
    return x.child != y.child && x.child->first < y.child->first;
  });
  PersonEntry** m = &out.members[out.first_member[i]];
  for (std::size_t j = 0; j < c.children.size(); ++j) {
    const auto [key, child, kind] = c.children[j];
    if (j == 0 || c.children[j - 1].child != child) {
      f.children.push_back(child->first);
      *m++ = child;
    }
    if (kind != ChildKind::Birth) {
      auto [it, fresh] = f.child_kinds.try_emplace(child->first, kind);
      if (!fresh) it->second = std::max(it->second, kind);
    }
  }
  // Slots of repeated children stay empty.
  while (m < &out.members[out.first_member[i + 1] - 2]) *m++ = nullptr;
  m[0] = c.key.a;
  m[1] = c.key.b;
  std::ranges::sort(c.marriages, [](const MarriageContribution& x, const MarriageContribution& y) {
    if (x.person != y.person) return x.person->first < y.person->first;
    return x.order < y.order;
  });
  for (const MarriageContribution& x : c.marriages) merge_marriage_record(f, *x.record);
}

// Each family is made and filled on its own, on the worker.
FormedFamilies make_families(const std::vector<Couple*>& numbered) {
  FormedFamilies out;
  out.nodes.resize(numbered.size());
  out.formed.resize(numbered.size());
  out.first_member.resize(numbered.size() + 1);
  for (std::size_t i = 0; i < numbered.size(); ++i) {
    out.first_member[i + 1] = out.first_member[i] + numbered[i]->children.size() + 2;
  }
  out.members.resize(out.first_member.back());
  tbb::parallel_for(std::size_t{0}, numbered.size(), [&](std::size_t i) { fill_family(*numbered[i], i, out); });
  return out;
}

// Puts the made nodes in the map in numbering order.
void place_families(FormedFamilies& formed, IdMap<Family>& families) {
  families.reserve(families.size() + formed.nodes.size());
  for (std::size_t i = 0; i < formed.nodes.size(); ++i) {
    auto placed = families.insert(std::move(formed.nodes[i]));
    if (!placed.inserted) {
      placed.position->second = std::move(placed.node.mapped());
      formed.formed[i] = &placed.position->second;
    }
  }
  std::vector<IdMap<Family>::node_type>().swap(formed.nodes);
}

// The person lists, in numbering order. The persons are shared out among
// the workers by address: runs of families deal their members to the
// shards, and each shard takes the runs in order and fills the lists of its
// own persons.
void list_families(const FormedFamilies& families_made) {
  const std::vector<Family*>& formed = families_made.formed;
  const std::vector<std::size_t>& first_member = families_made.first_member;
  const std::vector<PersonEntry*>& members = families_made.members;
  const std::size_t list_shards = 4 * static_cast<std::size_t>(tbb::this_task_arena::max_concurrency());
  auto list_shard_of = [&](const PersonEntry* p) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ULL >> 32) %
           list_shards;
  };
  struct Listing {
    PersonEntry* person;
    std::uint32_t family;
    bool as_partner;
  };
  const std::size_t runs = std::clamp<std::size_t>(formed.size() / 1024, 1, 64);
  using ByShard = std::vector<std::vector<Listing>>;
  std::vector<ByShard> dealt_lists(runs, ByShard(list_shards));
  tbb::parallel_for(std::size_t{0}, runs, [&](std::size_t run) {
    const std::size_t end = formed.size() * (run + 1) / runs;
    for (std::size_t i = formed.size() * run / runs; i < end; ++i) {
      const std::size_t partners = first_member[i + 1] - 2;
      for (std::size_t j = first_member[i]; j < first_member[i + 1]; ++j) {
        if (PersonEntry* p = members[j]) {
          dealt_lists[run][list_shard_of(p)].push_back({p, static_cast<std::uint32_t>(i), j >= partners});
        }
      }
    }
  });
  tbb::parallel_for(std::size_t{0}, list_shards, [&](std::size_t shard) {
    for (const auto& run : dealt_lists) {
      for (const Listing& x : run[shard]) {
        Person& person = x.person->second;
        (x.as_partner ? person.own_families : person.parent_families).push_back(formed[x.family]->id);
      }
    }
  });
}

}  // namespace

UnionKind union_kind_from_word(const std::optional<std::string>& word) {
  if (!word) return UnionKind::Marriage;
  // The words are ASCII, and no other character lower-cases into ASCII
  // letters that occur in them.
  const std::string_view w = text::trim(*word);
  auto is_one_of = [w](std::initializer_list<std::string_view> words) {
    return std::ranges::any_of(words, [w](std::string_view x) { return text::equal_ignoring_ascii_case(w, x); });
  };
  if (is_one_of({"partner", "partners", "partnership", "unmarried", "cohabitation"})) return UnionKind::Partners;
  if (is_one_of({"civil", "civil union", "civil partnership", "registered partnership"})) return UnionKind::Civil;
  return UnionKind::Marriage;
}

void merge_or_push_entry(std::vector<Event>& events, Event n) {
  auto match = std::ranges::find_if(events, [&](const Event& m) { return same_entry(m, n); });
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
  r.events = person::convert_events(std::move(entry.events));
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

NoteLinks note_links_of(person::PersonLinks&& links) {
  NoteLinks out{std::move(links.parents),
                std::move(links.adoptive_parents),
                std::move(links.step_parents),
                std::move(links.foster_parents),
                {}};
  out.marriages.reserve(links.marriages.size());
  for (auto& m : links.marriages) out.marriages.push_back(convert_marriage_fields(std::move(m)));
  return out;
}

void form_families(std::vector<LinkedNote> notes, IdMap<Family>& families, const PersonStemMap& person_ids_by_stem) {
  std::vector<Dealt> dealt = deal_contributions(notes, person_ids_by_stem);
  std::vector<Shard> shards = group_by_couple(dealt);
  std::vector<Couple*> numbered = number_couples(shards);
  FormedFamilies formed = make_families(numbered);
  place_families(formed, families);
  // The spent contributions and note links go while the person lists are filled.
  tbb::parallel_invoke([&] { list_families(formed); },
                       [&] {
                         std::vector<Couple*>().swap(numbered);
                         tbb::parallel_for(std::size_t{0}, shards.size(), [&](std::size_t i) { shards[i] = {}; });
                         std::vector<Shard>().swap(shards);
                       },
                       [&] {
                         tbb::parallel_for(std::size_t{0}, notes.size(), [&](std::size_t i) { notes[i].links = {}; });
                         std::vector<LinkedNote>().swap(notes);
                       });
}

}  // namespace zr::vault
