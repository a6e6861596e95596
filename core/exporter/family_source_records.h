#pragma once
// The FAM, REPO and SOUR records, and the media links that persons,
// families and sources share.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "exporter/gedcom_writer.h"
#include "exporter/pointers.h"
#include "model/tree.h"

namespace zr::exporter {

// Repository text, exactly as sources hold it -> "@R{n}@", numbered from 1
// in byte order of the texts, passing over numbers a record already holds.
using RepositoryXrefs = std::map<std::string, std::string, std::less<>>;

// The non-blank repository texts of every source, each once.
RepositoryXrefs make_repository_xrefs(const Tree& tree, Pointers& pointers);

// "1 OBJE" and "2 FILE {}" for each media text.
void gedcom_write_media(std::string& out, const std::vector<std::string>& media);

// The FAM record; nothing when neither partner nor any child is a written
// person. Partners take the husband and wife slots by sex; pointers name
// written persons only.
void gedcom_write_family(GedcomWriter& w, const Family& family);

void gedcom_write_repository(std::string& out, std::string_view pointer, std::string_view name);

void gedcom_write_source(GedcomWriter& w, const Source& source, const RepositoryXrefs& repositories);

}  // namespace zr::exporter
