// libFuzzer target: a front-matter text through the whole reading a person
// note gets (parse once, the generic reading, the typed reading), with a few
// properties checked on the way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "person/frontmatter.h"
#include "yaml/node_reader.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

std::size_t touch(const zr::yaml::YamlValue& v) {
  std::size_t n = 1;
  switch (v.kind()) {
    case zr::yaml::YamlValue::Kind::Number: n += zr::yaml::yaml_number_text(v.as_number()).size(); break;
    case zr::yaml::YamlValue::Kind::Sequence:
      for (const auto& item : v.as_sequence()) n += touch(item);
      break;
    case zr::yaml::YamlValue::Kind::Mapping:
      for (const auto& e : v.as_mapping().entries()) n += touch(e.key) + touch(e.value);
      break;
    case zr::yaml::YamlValue::Kind::Tagged: n += touch(v.untagged()); break;
    default: break;
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zr::yaml::Document doc = zr::yaml::Document::parse(text);

  auto generic = zr::yaml::read_generic(doc);
  if (generic) {
    touch(*generic);
    (void)zr::yaml::yaml_value_to_string_list(&*generic);
    zr::yaml::YamlValue copy = *generic;
    check(copy == *generic);
  } else {
    check(!generic.error().text().empty());
  }

  auto person = zr::person::read_person_frontmatter(doc);
  if (person) {
    for (const auto& [k, v] : person->extra) touch(v);
    // Reading the same document again gives the same record.
    auto again = zr::person::read_person_frontmatter(doc);
    check(again && *again == *person);
  } else {
    const std::string message = person.error().text();
    check(!message.empty());
  }
  return 0;
}
