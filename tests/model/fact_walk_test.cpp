/*
 * Tests the fact walks over Person and Family records. The helpers build records in which each
 * event's label, place and citation page all carry the event's name, so the order of visits can be
 * read off plain strings. For a person, the order is: own citations, then birth and death as vital
 * events, then listed events, then attributes, then each marriage record's citations followed by
 * its events. The narrower walks over citations, places and events follow that same order, and on
 * records that are not const they let each fact be changed in place.
 */
#include "model/fact_walk.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace zr {
namespace {

using Visits = std::vector<std::string>;

Citation cited(const std::string& page) {
  Citation c;
  c.page = page;
  return c;
}

// An event named by its label, with a place and a citation named after it.
Event event(EventKind kind, const std::string& label) {
  // Deriving the place name and citation page from the label lets the citation and place walks
  // show which event each entry came from.
  Event e = Event::empty(kind);
  e.label = label;
  e.place = PlaceRef{label + " place", {}};
  e.citations = {cited(label + " source")};
  return e;
}

// A person with one fact of each kind, two where the order among them counts.
Person full_person() {
  Person p;
  p.citations = std::vector<Citation>{cited("own source")};
  p.birth = event(EventKind::Birth, "birth");
  p.death = event(EventKind::Death, "death");
  p.events = {event(EventKind::Baptism, "baptism"), event(EventKind::Census, "census")};
  Attribute a;
  a.value = "miller";
  a.place = PlaceRef{"miller place", {}};
  a.citations = {cited("miller source")};
  p.attributes = {a};
  MarriageRecord first;
  first.citations = {cited("first marriage source")};
  first.events = {event(EventKind::Marriage, "first wedding")};
  MarriageRecord second;
  // The second marriage has no citations, so the walks still hand over its empty list, which is
  // recorded as "citations " or "".
  second.events = {event(EventKind::Divorce, "second divorce")};
  p.unresolved_links.edit().marriages = {first, second};
  return p;
}

Family full_family() {
  Family f;
  f.citations = std::vector<Citation>{cited("family source")};
  f.events = {event(EventKind::Marriage, "wedding"), event(EventKind::Census, "census")};
  return f;
}

std::string pages(const std::vector<Citation>& citations) {
  std::string out;
  // Joins pages with ", ", dereferencing each page, so every citation passed here must carry a
  // page.
  for (const Citation& c : citations) out += (out.empty() ? "" : ", ") + *c.page;
  return out;
}

// What a visitor is handed, in order.
struct Recorder {
  Visits seen;
  void citations(const std::vector<Citation>& list) { seen.push_back("citations " + pages(list)); }
  void event(const Event& e, EventSlot slot) {
    // Indexed by the slot's underlying value, so the names must follow EventSlot's declared order.
    constexpr const char* kSlots[] = {"vital", "listed", "marriage"};
    // Dereferences the label, so every event visited by these tests must have one.
    seen.push_back(std::string(kSlots[static_cast<int>(slot)]) + " event " + *e.label);
  }
  void attribute(const Attribute& a) { seen.push_back("attribute " + *a.value); }
};

template <class Record>
Visits visits(const Record& record) {
  Recorder r;
  visit_facts(record, r);
  return r.seen;
}

template <class Record>
Visits citation_lists(const Record& record) {
  Visits out;
  for_each_citation_list(record, [&](const std::vector<Citation>& list) { out.push_back(pages(list)); });
  return out;
}

template <class Record>
Visits places(const Record& record) {
  Visits out;
  // An event that has no place is handed an empty optional and is recorded as "none".
  for_each_fact_place(record, [&](const std::optional<PlaceRef>& p) { out.push_back(p ? p->name : "none"); });
  return out;
}

struct Case {
  const char* name;
  Visits got;
  Visits want;
};

// Each fact once, in the fixed order, with where each event stands.
TEST(FactWalk, VisitsEveryFactOfARecordInOrder) {
  // Empty records produce no visits at all, not even empty citation lists.
  const Case cases[] = {
      {"person",
       visits(full_person()),
       {"citations own source", "vital event birth", "vital event death", "listed event baptism", "listed event census",
        "attribute miller", "citations first marriage source", "marriage event first wedding", "citations ",
        "marriage event second divorce"}},
      {"family", visits(full_family()), {"citations family source", "listed event wedding", "listed event census"}},
      {"empty person", visits(Person{}), {}},
      {"empty family", visits(Family{}), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// The narrower walks see the same facts in the same order: every list of
// citations, events' and attributes' included, and every fact's place.
TEST(FactWalk, CitationAndPlaceWalksFollowTheFacts) {
  // Only birth is set, and it has no place. The result {"none"} shows that an absent death is
  // skipped, while a present event without a place is still handed over.
  Person no_places;
  no_places.birth = Event::empty(EventKind::Birth);
  const Case cases[] = {
      {"person citations",
       citation_lists(full_person()),
       {"own source", "birth source", "death source", "baptism source", "census source", "miller source",
        "first marriage source", "first wedding source", "", "second divorce source"}},
      {"family citations", citation_lists(full_family()), {"family source", "wedding source", "census source"}},
      {"person places",
       places(full_person()),
       {"birth place", "death place", "baptism place", "census place", "miller place", "first wedding place",
        "second divorce place"}},
      {"family places", places(full_family()), {"wedding place", "census place"}},
      {"absent place", places(no_places), {"none"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// Through a record that is not const, every fact can be changed in place.
TEST(FactWalk, ChangesReachEveryFactOfAMutableRecord) {
  Person p = full_person();
  Family f = full_family();
  auto drop = [](std::vector<Citation>& list) { list.clear(); };
  for_each_citation_list(p, drop);
  for_each_citation_list(f, drop);
  // Cleared lists are still visited, so the count of lists stays at 10 and 3, each now an empty
  // string.
  EXPECT_EQ(citation_lists(p), Visits(10));
  EXPECT_EQ(citation_lists(f), Visits(3));

  // Vital events are skipped, so birth and death keep their labels while listed and marriage
  // events become "seen".
  auto mark = [](Event& e, EventSlot slot) {
    if (slot != EventSlot::Vital) e.label = "seen";
  };
  for_each_event(p, mark);
  for_each_event(f, mark);
  EXPECT_EQ(visits(p),
            (Visits{"citations ", "vital event birth", "vital event death", "listed event seen", "listed event seen",
                    "attribute miller", "citations ", "marriage event seen", "citations ", "marriage event seen"}));
  EXPECT_EQ(visits(f), (Visits{"citations ", "listed event seen", "listed event seen"}));
}

}  // namespace
}  // namespace zr
