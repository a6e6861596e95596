/*
 * Test helpers that build small Trees and run writer code over them. The add_* functions create a
 * record with the given id, store it in the tree under that id, replacing any record already
 * there, and return the stored record for the test to fill in. written runs a callable against a
 * GedcomWriter over one tree, and exported runs the whole export; both return the text after
 * utf8_lines_checked.
 */
#pragma once
// Small trees for the record writers, and a writer over them.
#include <string>
#include <utility>

#include "exporter/gedcom.h"
#include "exporter/gedcom_writer.h"
#include "model/tree.h"
#include "support/gedcom_lines.h"

namespace zr::exporter::test {

inline Person& add_person(Tree& tree, std::string id, std::optional<std::string> given = std::nullopt) {
  Person p;
  p.id = id;
  p.given_name = std::move(given);
  // id is copied into the record first and only then moved in as the map key, so both hold it; the
  // same order is kept in add_family and add_source.
  return tree.persons.insert_or_assign(std::move(id), std::move(p)).first->second;
}

inline Family& add_family(Tree& tree, std::string id, std::string first, std::optional<std::string> second = {}) {
  Family f;
  f.id = id;
  f.partner_a = std::move(first);
  f.partner_b = std::move(second);
  return tree.families.insert_or_assign(std::move(id), std::move(f)).first->second;
}

inline Source& add_source(Tree& tree, std::string id, std::string title = "") {
  Source s;
  s.id = id;
  s.title = std::move(title);
  return tree.sources.insert_or_assign(std::move(id), std::move(s)).first->second;
}

inline Citation cite(std::string source, bool reference = true) {
  Citation c;
  // reference selects whether the string names a source record (CitationSource::reference) or is
  // kept as free text.
  c.source = reference ? CitationSource::reference(std::move(source)) : CitationSource::free_text(std::move(source));
  return c;
}

// Builds a place that has only a name; the second member is left empty.
inline PlaceRef place(std::string name) { return PlaceRef{std::move(name), std::nullopt}; }

// What `write` appends when it runs with a writer over `tree`.
template <class Write>
std::string written(const Tree& tree, Write write, const ExportContext& context = {}) {
  std::string out;
  // Pointers is built from the tree and PlaceLines from the context before the writer, which takes
  // out, the tree, pointers and places.
  const Pointers pointers(tree);
  PlaceLines places(context);
  GedcomWriter w{out, tree, pointers, places};
  write(w);
  return zr::testing::utf8_lines_checked(std::move(out));
}

// The whole file of the view.
inline std::string exported(const Tree& view, const ExportContext& context = {}) {
  return zr::testing::utf8_lines_checked(export_gedcom(view, context));
}

}  // namespace zr::exporter::test
