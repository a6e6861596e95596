#pragma once
// The YAML layer yields the model's data-only value tree; these are its
// names for it inside the layer.
#include "model/yaml_value.h"

namespace zr::yaml {

using zr::ExtraKeys;
using zr::YamlValue;
using MappingEntry = zr::YamlMappingEntry;
using Mapping = zr::YamlMapping;
using Number = zr::YamlNumber;
using Sequence = zr::YamlSequence;
using zr::debug_string;
using zr::yaml_number_text;
using zr::yaml_value_to_string_list;

}  // namespace zr::yaml
