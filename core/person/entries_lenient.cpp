// The lenient entry readers: events, facts, citations and relations. They
// pick out what they can use from a YAML value and skip the rest; only the
// YAML reader's own errors pass through.
#include <algorithm>
#include <initializer_list>

#include "person/frontmatter.h"
#include "text/text.h"

namespace zr::person {

using yaml::Mapping;
using yaml::Sequence;

std::optional<std::string> scalar_to_text(const YamlValue& v) {
  switch (v.kind()) {
    case YamlValue::Kind::String: return v.as_string();
    case YamlValue::Kind::Bool: return std::string(v.as_bool() ? "true" : "false");
    case YamlValue::Kind::Number: return yaml::yaml_number_text(v.as_number());
    default: return std::nullopt;
  }
}

std::optional<std::string> get_trimmed_scalar(const Mapping& m, std::string_view key) {
  const YamlValue* v = m.find(key);
  if (v == nullptr) return std::nullopt;
  auto t = scalar_to_text(*v);
  if (!t) return std::nullopt;
  return text::trimmed_non_blank(*t);
}

namespace {

ExtraPairs filter_extra_keys(const Mapping& m, std::initializer_list<std::string_view> exclusions) {
  ExtraPairs out;
  for (const auto& e : m.entries()) {
    const YamlValue& key = e.key.look_through_tags();
    if (!key.is_string()) continue;
    const std::string& k = key.as_string();
    if (std::find(exclusions.begin(), exclusions.end(), std::string_view(k)) != exclusions.end()) continue;
    out.emplace_back(k, e.value);
  }
  return out;
}

// A later pair replaces an earlier one with the same key text.
ExtraKeys extra_of(ExtraPairs pairs) {
  ExtraKeys out;
  for (auto& [key, value] : pairs) out.insert_or_assign(std::move(key), std::move(value));
  return out;
}

}  // namespace

ExtraPairs filter_event_extra_keys(const Mapping& m) {
  return filter_extra_keys(
      m, {"with", "sources", "kind", "type", "date", "place", "value", "note", "cause", "age", "agency", "address"});
}

ExtraPairs filter_citation_extra_keys(const Mapping& m) {
  return filter_extra_keys(m, {"source", "id", "page", "certainty", "note", "date", "text", "event", "role"});
}

ExtraPairs filter_relation_extra_keys(const Mapping& m) { return filter_extra_keys(m, {"kind", "person", "note"}); }

std::vector<CitationFm> collect_citation_list(const Sequence& items) {
  std::vector<CitationFm> out;
  for (const YamlValue& item : items) {
    if (auto c = read_citation_fm(item)) out.push_back(std::move(*c));
  }
  return out;
}

std::optional<EventFm> read_event_fm(const YamlValue& item) {
  const YamlValue& v = item.look_through_tags();
  if (!v.is_mapping()) return std::nullopt;
  const Mapping& m = v.as_mapping();
  EventFm out;
  if (const YamlValue* s = m.find("sources")) {
    const YamlValue& list = s->look_through_tags();
    if (list.is_sequence()) out.sources = collect_citation_list(list.as_sequence());
  }
  if (const YamlValue* w = m.find("with")) {
    if (w->is_sequence()) {
      for (const YamlValue& person : w->as_sequence()) {
        if (auto t = scalar_to_text(person)) out.with.push_back(std::move(*t));
      }
    } else if (auto t = scalar_to_text(*w)) {
      out.with.push_back(std::move(*t));
    }
  }
  out.kind = get_trimmed_scalar(m, "kind");
  out.type = get_trimmed_scalar(m, "type");
  out.date = get_trimmed_scalar(m, "date");
  out.place = get_trimmed_scalar(m, "place");
  out.value = get_trimmed_scalar(m, "value");
  out.note = get_trimmed_scalar(m, "note");
  out.cause = get_trimmed_scalar(m, "cause");
  out.age = get_trimmed_scalar(m, "age");
  out.agency = get_trimmed_scalar(m, "agency");
  out.address = get_trimmed_scalar(m, "address");
  out.extra = extra_of(filter_event_extra_keys(m));
  return out;
}

std::optional<CitationFm> read_citation_fm(const YamlValue& item) {
  CitationFm out;
  if (item.is_mapping()) {
    const Mapping& m = item.as_mapping();
    out.source = get_trimmed_scalar(m, "source");
    if (!out.source) out.source = get_trimmed_scalar(m, "id");
    out.page = get_trimmed_scalar(m, "page");
    out.certainty = get_trimmed_scalar(m, "certainty");
    out.note = get_trimmed_scalar(m, "note");
    out.date = get_trimmed_scalar(m, "date");
    out.text = get_trimmed_scalar(m, "text");
    out.event = get_trimmed_scalar(m, "event");
    out.role = get_trimmed_scalar(m, "role");
    out.extra = extra_of(filter_citation_extra_keys(m));
    return out;
  }
  auto t = scalar_to_text(item);
  if (!t) return std::nullopt;
  out.source = text::trimmed_non_blank(*t);
  if (!out.source) return std::nullopt;
  return out;
}

std::optional<RelationFm> read_relation_fm(const YamlValue& item) {
  const YamlValue& v = item.look_through_tags();
  if (!v.is_mapping()) return std::nullopt;
  const Mapping& m = v.as_mapping();
  RelationFm out;
  out.extra = extra_of(filter_relation_extra_keys(m));
  out.extra.erase("type");
  out.kind = get_trimmed_scalar(m, "kind");
  out.person = get_trimmed_scalar(m, "person");
  out.note = get_trimmed_scalar(m, "note");
  return out;
}

std::vector<EventFm> event_list_from_value(const YamlValue& value) {
  std::vector<EventFm> out;
  const YamlValue& v = value.look_through_tags();
  if (!v.is_sequence()) return out;
  for (const YamlValue& item : v.as_sequence()) {
    if (auto e = read_event_fm(item)) out.push_back(std::move(*e));
  }
  return out;
}

std::vector<CitationFm> citation_list_from_value(const YamlValue& value) {
  const YamlValue& v = value.look_through_tags();
  if (!v.is_sequence()) return {};
  return collect_citation_list(v.as_sequence());
}

std::vector<RelationFm> relation_list_from_value(const YamlValue& value) {
  std::vector<RelationFm> out;
  const YamlValue& v = value.look_through_tags();
  if (!v.is_sequence()) return out;
  for (const YamlValue& item : v.as_sequence()) {
    if (auto r = read_relation_fm(item)) out.push_back(std::move(*r));
  }
  return out;
}

yaml::Result<std::vector<EventFm>> read_event_list(const yaml::Reader& r) {
  auto v = yaml::read_value(r, yaml::ValueMode::Raw);
  if (!v) return std::unexpected(std::move(v).error());
  return event_list_from_value(*v);
}

yaml::Result<std::vector<CitationFm>> read_citation_list(const yaml::Reader& r) {
  auto v = yaml::read_value(r, yaml::ValueMode::Raw);
  if (!v) return std::unexpected(std::move(v).error());
  return citation_list_from_value(*v);
}

yaml::Result<std::vector<RelationFm>> read_relation_list(const yaml::Reader& r) {
  auto v = yaml::read_value(r, yaml::ValueMode::Raw);
  if (!v) return std::unexpected(std::move(v).error());
  return relation_list_from_value(*v);
}

}  // namespace zr::person
