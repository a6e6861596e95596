// Reading a typical person note's front matter (about 2 KB, 20 keys, with
// events and citations): the parse, the generic reading, the typed reading,
// and the three together as the person pass does them.
#include <benchmark/benchmark.h>

#include <string>

#include "person/frontmatter.h"
#include "yaml/node_reader.h"

namespace {

// The note is built once on first call and returned by reference, so every benchmark reads the
// same string. The raw literal keeps its text verbatim, so its lines must stay unindented: YAML
// nesting depends on the leading spaces.
const std::string& typical_note() {
  static const std::string text = R"(type: person
gedcom_id: I1042
given: Johanna Magdalena
surname: Wendmark
maiden_name: Lindqvist
sex: female
born: 12 March 1851
birthplace: "[[L17|Uppsala]]"
born_sources:
  - source: "[[S12|Parish register of Uppsala]]"
    page: "f. 113, no. 42"
    certainty: 3
died: 3 November 1923
deathplace: Stockholm
died_note: Died at home after a short illness.
occupation: seamstress
religion: Lutheran
aliases: [Hanna, Jo]
tags: [emigrant, verified]
parents:
  - ["[[Per Lindqvist]]", "[[Maria Eriksdotter]]"]
marriages:
  - spouse: "[[Carl Wendmark]]"
    married: 14 June 1874
    married_place: Uppsala
    married_sources: [S12]
    events:
      - kind: engagement
        date: 1873
events:
  - kind: baptism
    date: 16 March 1851
    place: Uppsala cathedral
    sources:
      - {source: S12, page: "f. 113"}
  - kind: emigration
    date: 1880
    place: Gothenburg
    note: Left with her two eldest children on the SS Orlando.
    with: ["[[Carl Wendmark]]", "[[Anna Wendmark]]"]
  - kind: confirmation
    date: 1866
    place: Uppsala
    sources:
      - source: S12
        page: "f. 40"
        note: Confirmed with her cousin.
  - kind: census
    date: 1900
    place: Stockholm, Maria Magdalena parish
    sources: [S31]
facts:
  - type: occupation
    value: seamstress
    date: 1890
    place: Stockholm
  - type: residence
    value: Hornsgatan 12
    date: 1900-1923
sources:
  - S12
  - source: "[[S31|Census 1900]]"
    page: "vol. 4, p. 88"
    note: Household of Carl Wendmark, listed as wife.
  - source: S40
    certainty: 2
relations:
  - kind: godparent
    person: "[[Elsa Berg]]"
photo_tags:
  - {photo: family-1890.jpg, x: 120.5, y: 88, w: 64, h: 80, type: face}
media: [family-1890.jpg, passport-1880.pdf]
born_note: Baptised four days after her birth; godparents Elsa Berg and Olof Berg.
restriction: none
nickname: Hanna
research: false
)";
  return text;
}

// Each iteration parses the text afresh. Passing node_count to DoNotOptimize keeps the parse from
// being optimised away.
void BM_Parse(benchmark::State& state) {
  const std::string& text = typical_note();
  for (auto _ : state) {
    auto doc = zr::yaml::Document::parse(text);
    benchmark::DoNotOptimize(doc.node_count());
  }
  // Throughput is iterations times the note's size: with a 2 KB note and 1000 iterations, that is
  // about 2 MB.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The parse runs once, outside the timed loop, so only the generic reading is measured.
void BM_GenericReading(benchmark::State& state) {
  auto doc = zr::yaml::Document::parse(typical_note());
  for (auto _ : state) {
    auto v = zr::yaml::read_generic(doc);
    benchmark::DoNotOptimize(v);
  }
}

// The document is parsed once; each iteration repeats only the typed reading. A failed reading
// skips the benchmark with the reader's own error text.
void BM_TypedReading(benchmark::State& state) {
  auto doc = zr::yaml::Document::parse(typical_note());
  for (auto _ : state) {
    auto p = zr::person::read_person_frontmatter(doc);
    if (!p) state.SkipWithError(p.error().text().c_str());
    benchmark::DoNotOptimize(p);
  }
}

// Parse once, the generic reading, then the typed reading.
void BM_PersonNote(benchmark::State& state) {
  const std::string& text = typical_note();
  for (auto _ : state) {
    auto doc = zr::yaml::Document::parse(text);
    auto v = zr::yaml::read_generic(doc);
    auto p = zr::person::read_person_frontmatter(doc);
    // A failure of either reading skips the benchmark with a fixed message rather than the
    // reader's error.
    if (!v || !p) state.SkipWithError("reading failed");
    benchmark::DoNotOptimize(p);
  }
  // The bytes counted are the same note text as in BM_Parse, so the two throughputs compare
  // directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

// No unit is set, so these report in the library's default of nanoseconds.
BENCHMARK(BM_Parse);
BENCHMARK(BM_GenericReading);
BENCHMARK(BM_TypedReading);
BENCHMARK(BM_PersonNote);
BENCHMARK_MAIN();
