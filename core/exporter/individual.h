#pragma once
// The INDI record of a person: name block, sex, events, facts, note,
// restriction, citations, media, the person's own underscore keys, family
// links with their pedigree lines, and associations.
#include <string>
#include <string_view>

#include "exporter/gedcom_writer.h"
#include "model/model.h"
#include "model/yaml_value.h"

namespace zr::exporter {

void gedcom_write_individual(GedcomWriter& w, const Person& person);

// "1 NAME given /surname/" and its sub-lines. The surname is the birth
// surname, else the married one; both given, the one that differs in
// letter case only from the other yields to the married form.
void gedcom_write_name(std::string& out, const Person& person);

// The lines of one custom key at `level`: scalars on the key line, list
// items as repeated keys, mappings with their "value" on the key line and
// their other keys (sorted) one level below. Texts go through the text
// block writer, so a line break becomes a CONT line.
void gedcom_write_custom_fields(std::string& out, std::string_view key, const YamlValue& value, unsigned level);

// The text of a number on a custom line: integers in decimal, ".inf",
// "-.inf", ".nan", zero "0.0", other values in their shortest form.
std::string custom_number_text(const YamlNumber& number);

}  // namespace zr::exporter
