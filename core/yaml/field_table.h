#pragma once
// The declared keys of a strict record as one table: a row per field with its
// key, the other keys that name the same field, and where and how its value is
// read. Adding a key to a record is adding a row:
//
//   constexpr yaml::FieldRow<SourceFrontmatter> kRows[] = {
//       yaml::field<&SourceFrontmatter::title, yaml::read_text>("title").required(),
//       yaml::field<&SourceFrontmatter::gedcom_id, yaml::read_text>("gedcom_id", {"id"}),
//   };
//   const yaml::FieldTable<SourceFrontmatter> kTable(kRows);
//
// The record's mapping is then walked by read_fields or visit_fields.
#include <array>
#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "yaml/node_reader.h"

namespace zr::yaml {

// Puts a reading's value in `dst`, or passes its error on.
template <class T, class E>
std::expected<void, E> store(T& dst, std::expected<T, E>&& r) {
  if (!r) return std::unexpected(std::move(r).error());
  dst = std::move(*r);
  return {};
}

template <class Rec>
struct FieldRow {
  std::string_view name;  // the key, and the field's name in messages
  Result<void> (*read)(Rec& rec, const Reader& value) = nullptr;
  std::array<std::string_view, 2> also{};  // other keys for the same field
  bool needed = false;                     // "missing field" when absent

  constexpr FieldRow required() const {
    FieldRow row = *this;
    row.needed = true;
    return row;
  }
};

namespace detail {

template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
  using Record = C;
};

template <auto Member, auto Read>
Result<void> read_member(typename MemberOf<decltype(Member)>::Record& rec, const Reader& value) {
  return store(rec.*Member, Read(value));
}

}  // namespace detail

// The row of a field held at `Member` whose value `Read(const Reader&)` gives.
template <auto Member, auto Read>
constexpr FieldRow<typename detail::MemberOf<decltype(Member)>::Record> field(
    std::string_view name, std::array<std::string_view, 2> also = {}) {
  return {name, &detail::read_member<Member, Read>, also, false};
}

// The rows of a record made into what the key walk needs: the field names in
// row order, every accepted key and the required fields. It points into the
// rows, which must outlive it (they are constants); it stays where it was made.
template <class Rec>
class FieldTable {
 public:
  explicit FieldTable(std::span<const FieldRow<Rec>> rows) : rows_(rows) {
    names_.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      names_.push_back(rows[i].name);
      keys_.push_back({rows[i].name, static_cast<int>(i)});
      if (rows[i].needed) required_.push_back(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (std::string_view other : rows[i].also) {
        if (!other.empty()) keys_.push_back({other, static_cast<int>(i)});
      }
    }
    fields_.emplace(names_, keys_);
  }
  FieldTable(const FieldTable&) = delete;
  FieldTable& operator=(const FieldTable&) = delete;

  // The field a key names, or the key's text for a key the record does not declare.
  Result<KeyField> identify(const Reader& key) const { return identify_key(key, *fields_); }
  // The same by name, for the records' key tests.
  Result<KeyName> name_key(const Reader& key) const {
    auto k = identify(key);
    if (!k) return std::unexpected(std::move(k).error());
    if (!k->declared()) return KeyName{.declared = false, .name = k->text};
    return KeyName{.declared = true, .name = fields_->name(k->field)};
  }
  // A fresh tally of the fields seen, for one record.
  RecordFields tally() const { return *fields_; }
  std::span<const int> required() const { return required_; }
  Result<void> read(Rec& rec, int field, const Reader& value) const {
    return rows_[static_cast<std::size_t>(field)].read(rec, value);
  }

 private:
  std::span<const FieldRow<Rec>> rows_;
  std::vector<std::string_view> names_;
  std::vector<FieldKey> keys_;
  std::vector<int> required_;
  std::optional<RecordFields> fields_;  // made last: it points into names_ and keys_
};

// Whether an undeclared key goes to `extra`: every one, unless the reader
// says otherwise.
struct KeepEveryKey {
  bool operator()(std::string_view, const Reader&) const { return true; }
};

namespace detail {

// One walk over a record's entries: a declared key is read once into its
// field (a second time it is "duplicate field `name`" before its value is
// read); an undeclared one is kept for `extra`, or read over when `extra` is
// null; at the end a missing required field is "missing field `name`".
template <class Rec, class Keep>
class FieldWalk {
 public:
  FieldWalk(const FieldTable<Rec>& table, Rec& rec, ExtraKeys* extra, Keep& keep)
      : table_(table), fields_(table.tally()), rec_(rec), extra_(extra), keep_(keep) {}

  Result<void> entry(const Reader& key, const Reader& value) {
    auto k = table_.identify(key);
    if (!k) return std::unexpected(std::move(k).error());
    if (!k->declared()) {
      if (extra_ == nullptr || !keep_(k->text, value)) return {};
      return kept_.add(std::string(k->text), value);
    }
    if (auto taken = fields_.take(k->field); !taken) return taken;
    return table_.read(rec_, k->field, value);
  }

  Result<void> end() {
    if (auto req = fields_.require(table_.required()); !req) return req;
    if (extra_ != nullptr) {
      auto built = std::move(kept_).build();
      if (!built) return std::unexpected(std::move(built).error());
      *extra_ = std::move(*built);
    }
    return {};
  }

 private:
  const FieldTable<Rec>& table_;
  RecordFields fields_;
  Rec& rec_;
  ExtraKeys* extra_;
  Keep& keep_;
  ExtraCollector kept_;
};

}  // namespace detail

// Reads the record at `r` into `rec` as read_record does (a mapping, or an
// empty value as a mapping without entries), through the table.
template <class Rec, class Keep = KeepEveryKey>
Result<void> read_fields(const Reader& r, std::string_view expecting, const FieldTable<Rec>& table, Rec& rec,
                         ExtraKeys* extra, Keep keep = {}) {
  detail::FieldWalk<Rec, Keep> walk(table, rec, extra, keep);
  return read_record(
      r, expecting, [&](const Reader& key, const Reader& value) { return walk.entry(key, value); },
      [&] { return walk.end(); });
}

// The same over a record's mapping already entered (see visit_record).
template <class Rec, class Keep = KeepEveryKey>
Result<void> visit_fields(const Reader& map, const FieldTable<Rec>& table, Rec& rec, ExtraKeys* extra, Keep keep = {}) {
  detail::FieldWalk<Rec, Keep> walk(table, rec, extra, keep);
  return visit_record(
      map, [&](const Reader& key, const Reader& value) { return walk.entry(key, value); }, [&] { return walk.end(); });
}

}  // namespace zr::yaml
