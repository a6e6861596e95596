#include "vault/counters.h"

#include <limits>

#include <fmt/format.h>
#include <tbb/combinable.h>
#include <tbb/parallel_invoke.h>

#include "model/fact_walk.h"
#include "parallel/map_walk.h"
#include "platform/atomic_file.h"
#include "text/utf8.h"
#include "text/wiki.h"
#include "tomlfile/parse.h"
#include "tomlfile/write.h"
#include "vault/parent_links.h"
#include "vault/walk.h"

namespace zr::vault {
namespace {

// TOML integers are signed 64-bit, so a counter above this can be neither read nor written.
constexpr std::uint64_t kTomlIntMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

constexpr std::string_view kCountersFile = "counters.toml";

// Only an integer node counts, not a float or a string. A negative value, or one above `max`,
// fails.
bool read_unsigned(const toml::node& node, std::uint64_t max, std::uint64_t& out) {
  auto v = node.value_exact<std::int64_t>();
  if (!v || *v < 0 || static_cast<std::uint64_t>(*v) > max) return false;
  out = static_cast<std::uint64_t>(*v);
  return true;
}

// Only raises: nullopt or a smaller value leaves the counter as it is, and `changed` is set only
// when the counter grows.
void raise(std::uint64_t& counter, std::optional<std::uint64_t> n, bool& changed) {
  if (n && *n > counter) {
    counter = *n;
    changed = true;
  }
}

// What a counters file on disk holds, as far as a save is concerned.
std::optional<Counters> read_counters_file(const platform::OpenFolder& root, bool& missing) {
  // `missing` is true only when the read failed because the file is absent. Other read errors,
  // invalid UTF-8 and unparsable text give nullopt with `missing` false.
  auto bytes = platform::read_file(root, kCountersFile);
  missing = !bytes && platform::not_found(bytes.error());
  if (!bytes || !text::utf8::is_valid(*bytes)) return std::nullopt;
  return parse_counters(*bytes);
}

// Each counter the larger of the two; the file's own keys and version.
Counters merged_with(const Counters& ours, const Counters& file) {
  // Starting from the file keeps its extra keys and format_version. For example, ours person 12
  // against file person 9 gives 12, and ours 7 against file 9 gives 9.
  Counters out = file;
  bool changed = false;
  raise(out.person, ours.person, changed);
  raise(out.source, ours.source, changed);
  raise(out.research, ours.research, changed);
  raise(out.place, ours.place, changed);
  return out;
}

constexpr int kSaveAttempts = 5;

}  // namespace

std::optional<Counters> parse_counters(std::string_view text) {
  auto table = tomlfile::parse(text);
  if (!table) return std::nullopt;
  Counters c;
  for (auto&& [key, node] : *table) {
    std::string_view k = key.str();
    std::uint64_t v = 0;
    // A known counter that is not a non-negative integer fails the whole text, and so does a
    // format_version beyond 32 bits. Keys that are left out keep the defaults of Counters.
    if (k == "person" || k == "source" || k == "research" || k == "place") {
      if (!read_unsigned(node, kTomlIntMax, v)) return std::nullopt;
      (k == "person" ? c.person : k == "source" ? c.source : k == "research" ? c.research : c.place) = v;
    } else if (k == "format_version") {
      if (!read_unsigned(node, std::numeric_limits<std::uint32_t>::max(), v)) return std::nullopt;
      c.format_version = static_cast<std::uint32_t>(v);
    } else {
      // Unknown keys are kept with their values, so a save writes them back.
      c.extra.insert(key, node);
    }
  }
  return c;
}

CountersRead load_counters(const platform::OpenFolder& root) {
  auto bytes = platform::read_file(root, kCountersFile);
  // The flag is true when the file exists but cannot be used: a read error other than absence,
  // invalid UTF-8, or text that does not parse. An absent file gives false.
  if (!bytes) return {Counters{}, !platform::not_found(bytes.error())};
  if (!text::utf8::is_valid(*bytes)) return {Counters{}, true};
  auto parsed = parse_counters(*bytes);
  if (!parsed) return {Counters{}, true};
  return {std::move(*parsed), false};
}

std::expected<std::string, platform::OsError> counters_text(const Counters& c) {
  for (std::uint64_t v : {c.person, c.source, c.research, c.place}) {
    if (v > kTomlIntMax) return std::unexpected(platform::OsError{0, "counter beyond the TOML integer range"});
  }
  std::string out =
      fmt::format("person = {}\nsource = {}\nresearch = {}\nplace = {}\n", c.person, c.source, c.research, c.place);
  if (c.format_version != 0) out += fmt::format("format_version = {}\n", c.format_version);
  // A text that reads back otherwise would corrupt the file or change what it
  // keeps. Tables go in sections, or inline where sections would nest too deep.
  for (const auto layout : {tomlfile::Layout::Sections, tomlfile::Layout::Inline}) {
    // Each layout's text is parsed again and compared with `c`. Sections is tried first, and
    // Inline only when there are extra keys, since without them both texts are the same.
    std::string text = out;
    tomlfile::append_entries(text, c.extra, layout);
    const std::optional<Counters> back = parse_counters(text);
    if (back && *back == c) return text;
    if (c.extra.empty()) break;
  }
  return std::unexpected(platform::OsError{0, "counters text does not read back the same"});
}

std::expected<void, platform::OsError> save_counters(const Counters& counters, const platform::OpenFolder& root) {
  Counters want = counters;
  // `want` can grow between rounds as counters found on disk are merged in. `disk` starts over as
  // Agrees each round.
  for (int attempt = 0; attempt < kSaveAttempts; ++attempt) {
    auto text = counters_text(want);
    if (!text) return std::unexpected(text.error());
    enum class Disk { Agrees, Changed, AlreadyHigh, Invalid } disk = Disk::Agrees;
    // The entry is replaced, a link in its place included: nothing a link
    // there points to is written.
    constexpr platform::AtomicFileOptions kEntry{
        .mode = std::nullopt, .links = platform::LinkPolicy::ReplaceEntry, .unnamed = true, .keep_mode = true};
    auto written = platform::write_file_atomic(
        root, std::string(kCountersFile), *text, kEntry, [&]() -> std::expected<void, platform::OsError> {
          // Read as late as possible: what another writer saved until now is kept.
          bool missing = false;
          const std::optional<Counters> now = read_counters_file(root, missing);
          // An absent file has nothing to keep, so the write goes ahead.
          if (missing) return {};
          if (!now) {
            disk = Disk::Invalid;  // unreadable or invalid now: not ours to replace
          } else if (Counters merged = merged_with(want, *now); merged != want) {
            disk = merged == *now ? Disk::AlreadyHigh : Disk::Changed;
            want = std::move(merged);
          }
          if (disk == Disk::Agrees) return {};
          return std::unexpected(platform::OsError{0, "counters.toml changed meanwhile"});
        });
    // AlreadyHigh counts as success, because the file already holds every counter at least as high
    // as ours.
    if (written || disk == Disk::AlreadyHigh) return {};
    // Invalid leaves the file alone and returns the write's error. Only Changed goes round again,
    // with the merged counters.
    if (disk != Disk::Changed) return written;
  }
  return std::unexpected(platform::OsError{0, "counters.toml kept changing"});
}

std::optional<std::uint64_t> parse_prefixed_id_number(char letter, std::string_view text) {
  if (text.empty()) return std::nullopt;
  // An id wrapped in @ signs, as in @I42@, is unwrapped first. A lone "@" is not unwrapped and
  // fails the letter check below.
  if (text.size() > 1 && text.front() == '@' && text.back() == '@') {
    text = text.substr(1, text.size() - 2);
    if (text.empty()) return std::nullopt;
  }
  // Next must come the letter, an optional '+', and at least one digit. I+7 and I007 both give 7,
  // while I, I+ and I4a give nullopt.
  if (text.front() != letter || text.size() < 2) return std::nullopt;
  std::string_view rest = text.substr(1);
  if (rest.front() == '+') rest.remove_prefix(1);
  if (rest.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (char ch : rest) {
    if (ch < '0' || ch > '9') return std::nullopt;
    auto d = static_cast<std::uint64_t>(ch - '0');
    // This rejects a number above 2^64-1 before it wraps. For I18446744073709551616, the last step
    // has n=1844674407370955161 and d=6, and (max-6)/10 is 1844674407370955160, so n is too large.
    if (n > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return std::nullopt;
    n = n * 10 + d;
  }
  return n;
}

namespace {

void raise_to(std::uint64_t& m, std::optional<std::uint64_t> n) {
  if (n && *n > m) m = *n;
}

// Adds what records name to the maxima; a fact visitor.
struct Taker {
  IdMaxima& m;

  void person_id(std::string_view s) { raise_to(m.person, parse_prefixed_id_number('I', s)); }
  // A wiki link counts by its target's number.
  void person_link(std::string_view s) { person_id(text::parse_wiki_link(s).target); }
  void citations(const std::vector<Citation>& cs) {
    for (const Citation& c : cs) {
      // Only citations whose source is a reference name a source id.
      if (c.source.is_reference()) raise_to(m.source, parse_prefixed_id_number('S', c.source.text.str()));
    }
  }
  void place_of(const std::optional<PlaceRef>& p) {
    if (p && p->id) raise_to(m.place, parse_prefixed_id_number('L', *p->id));
  }
  // Citations and place of an event; the `with` entries only of listed events.
  void event(const Event& e, EventSlot slot) {
    citations(e.citations);
    place_of(e.place);
    if (slot == EventSlot::Listed) {
      for (const std::string& w : e.with) person_id(w);
    }
  }
  void attribute(const Attribute& a) {
    citations(a.citations);
    place_of(a.place);
  }
};

}  // namespace

// The ids counted are the person's key, its relations, those inside its facts through visit_facts,
// and those in its unresolved parent and marriage links.
void IdMaxima::add_person(const Person& p) {
  Taker t{*this};
  t.person_id(p.id);  // the person's key in the tree
  for (const Relation& r : p.relations) t.person_id(r.person);
  visit_facts(p, t);
  ParentLinkCursor cursor(p.unresolved_links);
  while (auto link = cursor.next()) t.person_link(link->second);
  for (const MarriageRecord& r : p.unresolved_links->marriages) t.person_link(r.spouse);
}

void IdMaxima::add_family(const Family& f) {
  Taker t{*this};
  visit_facts(f, t);
}

void IdMaxima::add_source(std::string_view id) { raise_to(source, parse_prefixed_id_number('S', id)); }

void IdMaxima::add_research(std::string_view id, const ResearchNote& r) {
  Taker t{*this};
  raise_to(research, parse_prefixed_id_number('Q', id));
  for (const std::string& p : r.people) t.person_id(p);
  // A search counts only when what it found is a source reference.
  for (const ResearchSearch& s : r.searches) {
    if (s.found.kind == SearchFound::Kind::SourceRef) add_source(s.found.text);
  }
}

void IdMaxima::add(const IdMaxima& other) {
  raise_to(person, other.person);
  raise_to(source, other.source);
  raise_to(research, other.research);
  raise_to(place, other.place);
}

IdMaxima tree_maxima(const Tree& tree) {
  // Each worker keeps its own maxima; they are merged at the end. Persons
  // and families are walked side by side.
  tbb::combinable<IdMaxima> partial;
  tbb::parallel_invoke(
      [&] {
        parallel::for_each_map_entry(tree.persons,
                                     [&](const std::string&, const Person& p) { partial.local().add_person(p); });
      },
      [&] {
        parallel::for_each_map_entry(tree.families,
                                     [&](const std::string&, const Family& f) { partial.local().add_family(f); });
      });
  // Sources and research notes are added after the merge, on this thread.
  IdMaxima m;
  partial.combine_each([&](const IdMaxima& part) { m.add(part); });
  for (const auto& [id, s] : tree.sources) m.add_source(id);
  for (const auto& [id, r] : tree.research_notes) m.add_research(id, r);
  return m;
}

void sync_counters(const platform::OpenFolder& root, const Tree& tree,
                   std::span<const std::filesystem::path> place_note_paths) {
  CountersRead read = load_counters(root);
  Counters& c = read.counters;
  bool changed = false;
  const IdMaxima maxima = tree_maxima(tree);
  raise(c.person, maxima.person, changed);
  raise(c.source, maxima.source, changed);
  raise(c.research, maxima.research, changed);
  raise(c.place, maxima.place, changed);
  // Each place note counts by the 'L' number of its file stem.
  for (const auto& path : place_note_paths) {
    std::string stem = note_file_stem(path.native());
    if (!stem.empty()) raise(c.place, parse_prefixed_id_number('L', stem), changed);
  }
  // An unreadable note's stem is tried with every letter, so whatever kind the note was, its
  // number raises that kind's counter. A stem matches at most one letter.
  for (const UnreadableNote& note : tree.unreadable_notes) {
    if (!is_note_name(file_name_of(note.path))) continue;
    const std::string stem = note_file_stem(note.path);
    raise(c.person, parse_prefixed_id_number('I', stem), changed);
    raise(c.source, parse_prefixed_id_number('S', stem), changed);
    raise(c.research, parse_prefixed_id_number('Q', stem), changed);
    raise(c.place, parse_prefixed_id_number('L', stem), changed);
  }
  // The file is saved only when a counter grew and the file was absent or read well, so an
  // existing unusable file is never overwritten. A failed save is ignored.
  if (changed && !read.file_kept) (void)save_counters(c, root);
}

}  // namespace zr::vault
