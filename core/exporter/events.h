#pragma once
// Events and attributes as level-1 structures of an INDI or FAM record: tag,
// value, type, date, place, details, note and citations.
#include <optional>
#include <string>
#include <string_view>

#include "exporter/gedcom_writer.h"
#include "model/model.h"

namespace zr::exporter {

// The tag of a kind for persons or for families; empty where the table has
// none (such kinds are written as EVEN with their English name as TYPE,
// `event_kind_english_name` of the model).
std::string_view gedcom_event_tag(EventKind kind, bool family);
std::string_view gedcom_attribute_tag(AttributeKind kind);

// Writes `event` as of kind `kind` (the vital events are passed as birth and
// death whatever their own kind). A death without date and place is the
// short form "1 DEAT Y".
void gedcom_write_event(GedcomWriter& w, EventKind kind, const Event& event, bool family);
void gedcom_write_attribute(GedcomWriter& w, const Attribute& attribute);

// CAUS, AGE, AGNC and ADDR at level 2, each when not blank.
void gedcom_write_event_details(std::string& out, const std::optional<std::string>& cause,
                                const std::optional<std::string>& age, const std::optional<std::string>& agency,
                                const std::optional<std::string>& address);

}  // namespace zr::exporter
