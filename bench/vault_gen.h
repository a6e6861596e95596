#pragma once
// A deterministic synthetic vault: persons in couples with children over
// generations, marriages written by both partners, events with citations,
// source, research and place notes; on request a places.json gazetteer with
// place notes of its own and events that name its places in free text. Used
// by gen_vault and the benchmarks.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace zr::bench {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed) {}
  std::uint64_t next() {
    s_ = s_ * 6364136223846793005ull + 1442695040888963407ull;
    return s_ >> 33;
  }
  std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : next() % n; }

 private:
  std::uint64_t s_;
};

inline constexpr std::string_view kGiven[] = {"Anna",       "Johann",   "Maria",     "Friedrich", "Sophie",    "Karl",
                                              "Luise",      "Heinrich", "Elisabeth", "Wilhelm",   "Katharina", "Georg",
                                              "Margarethe", "August",   "Dorothea",  "Ludwig"};
inline constexpr std::string_view kSurname[] = {"Weber",   "Brandt", "Schmidt",  "Fischer", "Meyer",
                                                "Wagner",  "Becker", "Hoffmann", "Schulz",  "Koch",
                                                "Richter", "Klein",  "Wolf",     "Neumann"};
inline constexpr std::string_view kPlace[] = {"Heidelberg", "Bremen", "Hamburg", "Milwaukee",
                                              "Mannheim",   "Kassel", "Ulm",     "Trier"};
inline constexpr std::string_view kOccupation[] = {"Carpenter", "Cooper", "Farmer", "Baker", "Teacher", "Smith"};

struct VaultShape {
  std::uint64_t persons = 10000;
  // Places of places.json (none: no file, and the vault is exactly as
  // without this option).
  std::uint64_t gazetteer_places = 0;
  std::uint64_t sources() const { return persons / 50 + 1; }
  std::uint64_t research() const { return persons / 500 + 1; }
  std::uint64_t places() const { return std::size(kPlace); }
};

// ZR_BENCH_VAULT_CAP=N makes every vault at most N persons and N gazetteer
// places, whatever a benchmark asks for: the test suite runs each benchmark
// once that way, so that they keep building and running.
inline std::uint64_t vault_cap() {
  const char* cap = std::getenv("ZR_BENCH_VAULT_CAP");
  return cap ? std::strtoull(cap, nullptr, 10) : 0;
}

inline VaultShape capped(VaultShape shape) {
  if (const std::uint64_t n = vault_cap(); n > 0) {
    shape.persons = std::min(shape.persons, n);
    shape.gazetteer_places = std::min(shape.gazetteer_places, n);
  }
  return shape;
}

// A benchmark's least measuring time; a moment on a capped vault.
inline double min_time(double seconds) { return vault_cap() > 0 ? 0.01 : seconds; }

inline void write_file(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// Person n (from 1) is married to n+1 when n is odd; children of later
// generations name an earlier couple as parents.
// The gazetteer's place k (from 1): its id follows the place notes' ids, and
// about a tenth of the names are shared by two places in different counties.
inline std::uint64_t gazetteer_id(std::uint64_t k, const VaultShape& shape) { return shape.places() + k; }
inline std::uint64_t gazetteer_town(std::uint64_t k, const VaultShape& shape) {
  return (k - 1) % (shape.gazetteer_places - shape.gazetteer_places / 10) + 1;
}
inline std::uint64_t gazetteer_county(std::uint64_t k) { return k % 97; }

// Two events whose places are free text: a town with its county, and a town
// alone or by its former name.
inline std::string gazetteer_events(std::uint64_t born, const VaultShape& shape, Rng& rng) {
  const std::uint64_t a = rng.below(shape.gazetteer_places) + 1;
  const std::uint64_t b = rng.below(shape.gazetteer_places) + 1;
  const std::string second = rng.below(10) == 0 && b % 100 == 0 ? fmt::format("Old Town {}", b)
                                                                : fmt::format("Town {}", gazetteer_town(b, shape));
  return fmt::format(
      "  - kind: emigration\n    date: \"{}\"\n    place: \"Town {}, County {}\"\n"
      "  - kind: residence\n    date: \"{}\"\n    place: \"{}\"\n",
      born + 25, gazetteer_town(a, shape), gazetteer_county(a), born + 28, second);
}

inline std::string person_note(std::uint64_t n, const VaultShape& shape, Rng& rng, Rng* places_rng = nullptr) {
  std::uint64_t born = 1700 + n * 250 / shape.persons + rng.below(20);
  std::string_view given = kGiven[rng.below(std::size(kGiven))];
  std::string_view surname = kSurname[(n - 1) / 2 % std::size(kSurname)];
  std::uint64_t place = rng.below(shape.places()) + 1;
  std::string out = fmt::format(
      "---\ntype: person\ngedcom_id: \"@I{}@\"\ngiven: {}\nsurname: {}\nsex: {}\nborn: {}-0{}-1{}\n"
      "birthplace: \"[[L{}|{}]]\"\n",
      n, given, surname, n % 2 ? "male" : "female", born, 1 + rng.below(9), rng.below(10), place, kPlace[place - 1]);
  if (rng.below(3) != 0)
    out += fmt::format("died: {}\ndeathplace: \"[[L{}|{}]]\"\n", born + 40 + rng.below(40), place, kPlace[place - 1]);
  out += fmt::format("occupation: {}\n", kOccupation[rng.below(std::size(kOccupation))]);
  out += fmt::format("born_sources:\n  - source: \"[[S{}]]\"\n    page: \"fol. {}\"\n    certainty: primary\n",
                     rng.below(shape.sources()) + 1, rng.below(200));
  // Parents: a couple of the earlier generation.
  std::uint64_t gen_span = shape.persons / 10 + 2;
  if (n > gen_span) {
    std::uint64_t father = 2 * rng.below((n - gen_span / 2) / 2) + 1;
    out += fmt::format("parents:\n  - [\"[[I{}]]\", \"[[I{}]]\"]\n", father, father + 1);
    if (rng.below(40) == 0) out += fmt::format("adoptive_parents:\n  - [\"[[I{}]]\"]\n", 2 * rng.below(n / 4) + 1);
  }
  std::uint64_t spouse = n % 2 ? n + 1 : n - 1;
  if (spouse <= shape.persons) {
    out += fmt::format(
        "marriages:\n  - spouse: \"[[I{}]]\"\n    married: {}\n    married_place: \"[[L{}|{}]]\"\n"
        "    married_sources:\n      - source: S{}\n        page: \"no. {}\"\n",
        spouse, born + 22, place, kPlace[place - 1], rng.below(shape.sources()) + 1, rng.below(90));
    if (n % 2 == 0) out += "    union: marriage\n    note: as told by the bride\n";
  }
  out += fmt::format(
      "events:\n  - kind: census\n    date: \"{}\"\n    place: \"[[L{}|{}]]\"\n"
      "    sources:\n      - source: \"[[S{}]]\"\n        page: \"p. {}\"\n",
      born + 30, place, kPlace[place - 1], rng.below(shape.sources()) + 1, rng.below(500));
  if (rng.below(4) == 0)
    out += fmt::format("  - kind: residence\n    date: \"{}\"\n    with: [\"[[I{}]]\"]\n", born + 35, spouse);
  if (places_rng) out += gazetteer_events(born, shape, *places_rng);
  out += fmt::format(
      "tags: [generated]\n---\n# {} {}\n\nBorn in {}. Worked as a craftsman; the family kept a small "
      "garden outside the town walls.\n",
      given, surname, kPlace[place - 1]);
  return out;
}

// places.json with the gazetteer's places, and a place note for every
// hundredth of them with a former name as alias.
inline void generate_gazetteer(const std::filesystem::path& root, const VaultShape& shape) {
  std::string json = "{\"version\": 1, \"entries\": {\n";
  for (std::uint64_t k = 1; k <= shape.gazetteer_places; ++k) {
    const char* source = k % 50 == 0 ? "guessed" : "geonames";
    std::string coord = k % 5 == 0 ? "null"
                                   : fmt::format(
                                         "{{\"lat\": {}.{}, \"lon\": {}.{}, \"source\": \"{}\", "
                                         "\"region\": \"Region {}\", \"country\": \"Germany\"}}",
                                         47 + k % 8, k % 1000, 6 + k % 9, k % 997, source, k % 13);
    json += fmt::format(
        "  \"L{}\": {{\"raw_first_seen\": \"Town {}\", \"coord\": {}, "
        "\"admin\": [\"county {}\", \"region {}\", \"germany\"], "
        "\"hierarchy\": {{\"county\": \"County {}\", \"region\": \"Region {}\", "
        "\"country\": \"Germany\"}}}}{}\n",
        gazetteer_id(k, shape), gazetteer_town(k, shape), coord, gazetteer_county(k), k % 13, gazetteer_county(k),
        k % 13, k == shape.gazetteer_places ? "" : ",");
    if (k % 100 == 0) {
      write_file(root / "Places" / "Gazetteer" / fmt::format("L{}.md", gazetteer_id(k, shape)),
                 fmt::format("---\ntype: place\nid: L{}\nname: Town {}\nlat: 50.5\nlon: 8.25\nsource: online\n"
                             "county: County {}\nregion: Region {}\ncountry: Germany\naliases: [Old Town {}]\n---\n",
                             gazetteer_id(k, shape), gazetteer_town(k, shape), gazetteer_county(k), k % 13, k));
    }
  }
  json += "}}\n";
  write_file(root / "places.json", json);
}

inline void generate_vault(const std::filesystem::path& root, const VaultShape& asked) {
  namespace fs = std::filesystem;
  const VaultShape shape = capped(asked);
  for (const char* d : {"Persons", "Sources", "Research", "Places", "Archive"}) fs::create_directories(root / d);
  Rng rng(42);
  // A stream of its own, so the rest of the vault stays as without places.
  Rng places_rng(7);
  for (std::uint64_t n = 1; n <= shape.persons; ++n) {
    // A few notes stand outside their folder or under a name instead of their identity.
    fs::path file =
        n % 97 == 0 ? root / "Archive" / fmt::format("I{}.md", n) : root / "Persons" / fmt::format("I{}.md", n);
    write_file(file, person_note(n, shape, rng, shape.gazetteer_places ? &places_rng : nullptr));
  }
  if (shape.gazetteer_places) {
    fs::create_directories(root / "Places" / "Gazetteer");
    generate_gazetteer(root, shape);
  }
  for (std::uint64_t s = 1; s <= shape.sources(); ++s) {
    write_file(root / "Sources" / fmt::format("S{}.md", s),
               fmt::format("---\ntype: source\ngedcom_id: S{}\ntitle: Church book {}\ncategory: church record\n"
                           "repository: Archive {}\naliases: [Book {}]\n---\nBaptisms, marriages and burials.\n",
                           s, s, s % 7, s));
  }
  for (std::uint64_t q = 1; q <= shape.research(); ++q) {
    write_file(
        root / "Research" / fmt::format("Q{}.md", q),
        fmt::format("---\ntype: research\ngedcom_id: Q{}\ntitle: Parents of I{}\nquestion: Who were they?\n"
                    "status: open\npeople: [\"[[I{}]]\"]\nlog:\n  - date: 2024-02-03\n    text: Checked the census.\n"
                    "searches:\n  - portal: Archive\n    kinds: [birth]\n    from: 1800\n    to: 1850\n"
                    "    found: \"[[S{}]]\"\n---\nNext step: the registers.\n",
                    q, q * 3, q * 3, q % shape.sources() + 1));
  }
  for (std::uint64_t l = 1; l <= shape.places(); ++l) {
    write_file(root / "Places" / fmt::format("L{}.md", l),
               fmt::format("---\ntype: place\nid: L{}\nname: {}\n---\n", l, kPlace[l - 1]));
  }
  write_file(root / "counters.toml",
             fmt::format("person = {}\nsource = {}\nresearch = {}\nplace = {}\n", shape.persons, shape.sources(),
                         shape.research(), shape.places() + shape.gazetteer_places));
}

// The synthetic vault of this shape in the temporary folder, generated on
// first use and kept for later runs.
inline std::filesystem::path cached_vault(const VaultShape& asked) {
  const VaultShape shape = capped(asked);
  const std::string name = shape.gazetteer_places == 0
                               ? fmt::format("zr-bench-vault-{}", shape.persons)
                               : fmt::format("zr-bench-vault-{}-{}", shape.persons, shape.gazetteer_places);
  auto root = std::filesystem::temp_directory_path() / name;
  if (!std::filesystem::exists(root / ".complete")) {
    std::filesystem::remove_all(root);
    generate_vault(root, shape);
    write_file(root / ".complete", "");
  }
  return root;
}

inline std::filesystem::path cached_vault(std::uint64_t persons) {
  return cached_vault(VaultShape{.persons = persons});
}

}  // namespace zr::bench
