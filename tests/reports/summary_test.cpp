// The individual summary.
#include "reports/summary.h"

#include <gtest/gtest.h>

#include "reports/report_tree.h"

namespace zr::reports {
namespace {

using fixture::add_family;
using fixture::add_person;
using fixture::dated;

// An expected line: text, point size, indent and whether it is bold (not bold by default).
ReportLine line(std::string text, float size, float indent, bool bold = false) {
  return {.text = std::move(text), .size = size, .indent = indent, .bold = bold};
}

// A source with only its id and title set.
Source source(std::string id, std::string title) {
  Source s;
  s.id = std::move(id);
  s.title = std::move(title);
  return s;
}

// A citation referring to a source by its bare id, without at signs, with an optional page.
Citation cite_ref(std::string id, std::optional<std::string> page = std::nullopt) {
  Citation c;
  c.source = CitationSource::reference(std::move(id));
  c.page = std::move(page);
  return c;
}

// Date and place are joined by a comma, the cause follows one separator and the note another.
// Value, age and address are each labelled and separated, a blank agency is dropped, and a lone
// note stands by itself.
TEST(SummaryEventText, Parts) {
  Event full = dated(EventKind::Death, "1889-11-02", "Heidelberg");
  full.cause = "pneumonia";
  full.note = "buried the same week";
  Event details = Event::empty(EventKind::Census);
  details.value = "farmer";
  details.age = "41";
  details.agency = "  ";  // blank: left out
  details.address = "Hauptstr. 4";
  Event note_only = Event::empty(EventKind::Will);
  note_only.note = "lost";
  struct Case {
    Event event;
    const char* text;
  } cases[] = {
      {full, "1889-11-02, Heidelberg \xC2\xB7 cause: pneumonia \xE2\x80\x94 buried the same week"},
      {dated(EventKind::Birth, "1822"), "1822"},
      {dated(EventKind::Birth, std::nullopt, "Ulm"), "Ulm"},
      {dated(EventKind::Birth, "", std::nullopt), ""},  // an empty date is still the first part
      {details, "value: farmer \xC2\xB7 age: 41 \xC2\xB7 address: Hauptstr. 4"},
      {note_only, "lost"},
      {Event::empty(EventKind::Other), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(format_event_text(c.event), c.text) << c.text;
}

// Each citation becomes one 8.5 pt line indented 8 after the "Birth: " prefix. S1 resolves to the
// title of the tree's "@S1@", with the page after a comma. The labelled citation of the
// blank-titled S2 shows its label, the unknown S9 shows its bare id, and free text stays as given,
// with its date after a separator.
TEST(SummaryCitations, ShownText) {
  Tree t;
  t.sources["@S1@"] = source("@S1@", "Kirchenbuch Heidelberg");
  t.sources["@S2@"] = source("@S2@", "  ");
  Citation labelled = cite_ref("S2");
  labelled.label = "parish book";
  Citation dated_free;
  dated_free.source = CitationSource::free_text("[[Letter]] from Anna");
  dated_free.date = "1850";
  std::vector<ReportLine> lines;
  append_citation_lines(t, "Birth",
                        std::vector<Citation>{cite_ref("S1", "fol. 31"), labelled, cite_ref("S9"), dated_free}, lines);
  EXPECT_EQ(lines, (std::vector<ReportLine>{line("Birth: Kirchenbuch Heidelberg, fol. 31", 8.5f, 8),
                                            line("Birth: parish book", 8.5f, 8), line("Birth: S9", 8.5f, 8),
                                            line("Birth: [[Letter]] from Anna \xC2\xB7 1850", 8.5f, 8)}));
}

// After the 16 pt bold name and a 9 pt blank come the name details, then the Events, Attributes,
// Family, Sources and Notes sections, each under a 12 pt bold heading. The maiden name is shown
// because a married surname exists, and the blank prefix is dropped. An empty birth leaves "Born:
// ", and a dateless death reads "Died (date unknown)".
TEST(Summary, WholeDossier) {
  Tree t;
  t.sources["@S1@"] = source("@S1@", "Kirchenbuch");
  Person& p = add_person(t, "@I1@", "Anna Weber", Sex::Female);
  p.nickname = "Annchen";
  p.married_surname = "Weber";
  p.birth_surname = "Keller";
  p.name_prefix = " ";  // blank: left out
  p.name_suffix = "Jr.";
  p.birth = Event::empty(EventKind::Birth);
  p.birth->citations = {cite_ref("S1", "fol. 2")};
  p.death = Event::empty(EventKind::Death);  // only marked as deceased
  Event fair = Event::empty(EventKind::Other);
  fair.label = "fair";
  fair.date = "1850";
  fair.citations = {cite_ref("S1")};
  p.events = {fair, dated(EventKind::Emigration, "1852", "Bremen")};
  Attribute job;
  job.kind = AttributeKind::NationalOrigin;
  job.value = "German";
  job.date = "1850";
  job.place = PlaceRef{"Ulm", std::nullopt};
  job.note = "not shown";
  Attribute titled;
  titled.kind = AttributeKind::Occupation;
  titled.label = "Trade";
  titled.citations = {cite_ref("S1")};
  p.attributes = {job, titled};
  p.citations = {cite_ref("S1", "p. 1")};
  p.body = "# Anna\r\n\r\nLine two\n";
  add_person(t, "@I2@", "Johann Weber", Sex::Male, 1822);
  Family& f = add_family(t, 1, "@I1@", "@I2@", {"@I3@"});
  Event wedding = dated(EventKind::Marriage, "1848", "Heidelberg");
  wedding.citations = {cite_ref("S1", "fol. 7")};
  Event odd = Event::empty(EventKind::Other);
  odd.label = "party";
  f.events = {wedding, odd};
  add_family(t, 2, "@I1@", std::nullopt, {"@I4@"});
  // An own-family id that is not in the tree adds nothing to the Family section.
  t.persons["@I1@"].own_families.push_back("@F404@");

  // Sources lists the person's own citations as General first, then those of the birth, events,
  // attributes and family events. The attribute note is never printed. The body is split at both
  // CRLF and LF line ends, with no line for the final newline.
  const std::vector<ReportLine> expected = {
      line("Anna Weber", 16, 0, true),
      line("", 9, 0),
      line("Nickname: Annchen", 10, 0),
      line("Maiden name: Keller", 10, 0),
      line("Suffix: Jr.", 10, 0),
      line("Born: ", 10, 0),
      line("Died (date unknown)", 10, 0),
      line("", 9, 0),
      line("Events", 12, 0, true),
      line("fair: 1850", 10, 4),
      line("Emigration: 1852, Bremen", 10, 4),
      line("", 9, 0),
      line("Attributes", 12, 0, true),
      line("National_origin: German \xC2\xB7 1850, Ulm", 10, 4),
      line("Trade", 10, 4),
      line("", 9, 0),
      line("Family", 12, 0, true),
      line("Spouse: Johann Weber  (b. 1822)", 10, 4),
      line("Marriage: 1848, Heidelberg", 9.5f, 8),
      line("Other: ", 9.5f, 8),  // a family event shows its kind, never its label
      line("Child: I3", 9.5f, 8),
      line("Child: I4", 9.5f, 8),  // a family without a spouse still lists its children
      line("", 9, 0),
      line("Sources", 12, 0, true),
      line("General: Kirchenbuch, p. 1", 8.5f, 8),
      line("Birth: Kirchenbuch, fol. 2", 8.5f, 8),
      line("Other: Kirchenbuch", 8.5f, 8),  // grouped under the kind, not the label
      line("Attribute: Kirchenbuch", 8.5f, 8),
      line("Marriage: Kirchenbuch, fol. 7", 8.5f, 8),
      line("", 9, 0),
      line("Notes", 12, 0, true),
      line("# Anna", 9.5f, 4),
      line("", 9.5f, 4),
      line("Line two", 9.5f, 4),
  };
  EXPECT_EQ(build_summary_lines(t, "@I1@"), expected);
}

// A maiden name needs a nonblank married surname, a body of blanks adds no Notes, and an unknown
// id gives no lines at all.
TEST(Summary, MaidenNameNeedsAMarriedSurname) {
  Tree t;
  Person& p = add_person(t, "@I1@", "Anna Keller");
  p.birth_surname = "Keller";
  p.married_surname = "  ";
  p.body = " \n \n";  // blank: no Notes section
  EXPECT_EQ(build_summary_lines(t, "@I1@"),
            (std::vector<ReportLine>{line("Anna Keller", 16, 0, true), line("", 9, 0)}));
  EXPECT_TRUE(build_summary_lines(t, "@I2@").empty());
}

TEST(Summary, DeathWithADate) {
  Tree t;
  add_person(t, "@I1@", "Otto", Sex::Male, std::nullopt, 1944);
  // The death date appears as stored, here the fixture's "1944-01-01".
  EXPECT_EQ(build_summary_lines(t, "@I1@").back().text, "Died: 1944-01-01");
}

}  // namespace
}  // namespace zr::reports
