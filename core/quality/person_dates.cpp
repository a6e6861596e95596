/*
 * Compares each person's dated events with the birth and death years, then the death year with the
 * birth year. Persons are checked on the pool, and their issues are appended in the map's order.
 * Years come from event_year, so an event without a readable year is skipped.
 */
#include "quality/person_dates.h"

#include <cstdint>
#include <string>

#include "display/labels.h"
#include "display/names.h"
#include "parallel/ordered.h"
#include "quality/record_access.h"

namespace zr::quality {
namespace {

// Rites that follow a death by nature.
bool may_follow_death(EventKind kind) {
  return kind == EventKind::Burial || kind == EventKind::Cremation || kind == EventKind::Probate;
}

void check_events(const Tree& tree, const std::string& id, const Person& person, std::optional<std::int32_t> b,
                  std::optional<std::int32_t> d, std::vector<Issue>& issues) {
  // With neither year known, no event can fall outside the life, so the loop is not run.
  if (!b && !d) return;
  for (const Event& event : person.events) {
    const auto y = event_year(event);
    if (!y) continue;
    if (b && *y < *b) {
      const std::string name = display::display_name_for_id(tree, id);
      issues.push_back(make_issue(IssueCode::EventBeforeBirth, {id},
                                  {{"name", name},
                                   {"event", display::event_kind_label(event)},
                                   {"year", std::to_string(*y)},
                                   {"b", std::to_string(*b)}}));
    }
    // Only a strictly later year counts. With death 1900, an event in 1900 passes, and one in 1901
    // is raised unless it is a burial, cremation or probate.
    if (d && *y > *d && !may_follow_death(event.kind)) {
      const std::string name = display::display_name_for_id(tree, id);
      issues.push_back(make_issue(IssueCode::EventAfterDeath, {id},
                                  {{"name", name},
                                   {"event", display::event_kind_label(event)},
                                   {"year", std::to_string(*y)},
                                   {"d", std::to_string(*d)}}));
    }
  }
}

}  // namespace

void check_person_dates(const Tree& tree, const ValidationThresholds& limits, std::vector<Issue>& issues) {
  parallel::append_for_entries(
      tree.persons, kRecordsPerChunk, issues,
      [&](const std::string& id, const Person& person, std::vector<Issue>& found) {
        const auto b = event_year(person.birth);
        const auto d = event_year(person.death);
        if (limits.check_event_dates) check_events(tree, id, person, b, d, found);
        if (!b || !d) return;
        if (*d < *b) {
          found.push_back(make_issue(IssueCode::DeathBeforeBirth, {id},
                                     {{"name", display::display_name_for_id(tree, id)},
                                      {"d", std::to_string(*d)},
                                      {"b", std::to_string(*b)}}));
          // A death before birth ends the checks here, so no lifespan is reported from a negative
          // span.
          return;
        }
        // The difference is taken in 64 bits so extreme years cannot overflow. Birth 1800 and
        // death 1925 give 125, which is raised only when the limit is below 125.
        const std::int64_t span = std::int64_t{*d} - *b;
        if (limits.max_lifespan && span > *limits.max_lifespan) {
          found.push_back(make_counted_issue(IssueCode::LifespanTooLong, static_cast<std::uint64_t>(span), {id},
                                             {{"name", display::display_name_for_id(tree, id)},
                                              {"b", std::to_string(*b)},
                                              {"d", std::to_string(*d)}}));
        }
      });
}

}  // namespace zr::quality
