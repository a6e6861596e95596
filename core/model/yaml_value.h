#pragma once
// YamlValue: the generic value tree that the YAML reader yields. Null,
// boolean, number (non-negative integer, negative integer or double), string,
// sequence, mapping (entries in document order, keys of any kind) and tagged
// value (a local tag, kept as written with its "!", and the value under it).
//
// Values are built by the readers of core/yaml/node_reader.h (read_value and the
// typed readers); they can also be built by hand for tests.
#include <compare>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/sparse.h"

namespace zr {

class YamlValue;
struct YamlMappingEntry;

// A YAML number as the reader holds it.
class YamlNumber {
 public:
  enum class Kind : std::uint8_t { PosInt, NegInt, Float };

  YamlNumber() = default;
  static YamlNumber pos_int(std::uint64_t v);
  // A non-negative value is stored as PosInt (as every reader does).
  static YamlNumber neg_int(std::int64_t v);
  static YamlNumber floating(double v);

  Kind kind() const { return kind_; }
  bool is_integer() const { return kind_ != Kind::Float; }
  bool is_float() const { return kind_ == Kind::Float; }
  std::uint64_t as_u64() const { return u_; }  // PosInt only
  std::int64_t as_i64() const { return i_; }   // NegInt only
  double as_f64() const;                       // any kind, converted

  // Integers equal by kind and value; floats by value, every NaN equal to
  // every other NaN (YAML has one NaN), 0.0 equal to -0.0; kinds never mix.
  friend bool operator==(const YamlNumber& a, const YamlNumber& b);

 private:
  Kind kind_ = Kind::PosInt;
  union {
    std::uint64_t u_ = 0;
    std::int64_t i_;
    double f_;
  };
};

// The text of a YAML number : integers in decimal; ".nan",
// ".inf", "-.inf"; "0.0"/"-0.0"; otherwise the shortest round-trip digits laid
// out positionally (2.0, 12.5, 0.001234, 1000000000000000.0) or with an
// exponent (1e16, 1.5e-7, 1e-6).
std::string yaml_number_text(const YamlNumber& n);

using YamlSequence = std::vector<YamlValue>;

// Entries in document order. Looking a key up by text finds only a plain
// string key equal byte for byte (a tagged key does not match).
class YamlMapping {
 public:
  YamlMapping();
  YamlMapping(const YamlMapping&);
  YamlMapping(YamlMapping&&) noexcept;
  YamlMapping& operator=(const YamlMapping&);
  YamlMapping& operator=(YamlMapping&&) noexcept;
  ~YamlMapping();

  const std::vector<YamlMappingEntry>& entries() const { return entries_; }
  std::vector<YamlMappingEntry>& entries() { return entries_; }
  std::size_t size() const;
  bool empty() const;

  void push_back(YamlValue key, YamlValue value);

  // The value of the first entry whose key is a string equal to `key`.
  const YamlValue* find(std::string_view key) const;
  YamlValue* find(std::string_view key);

  friend bool operator==(const YamlMapping& a, const YamlMapping& b);

 private:
  std::vector<YamlMappingEntry> entries_;
};

class YamlValue {
 public:
  enum class Kind : std::uint8_t { Null, Bool, Number, String, Sequence, Mapping, Tagged };

  YamlValue() = default;  // null
  YamlValue(const YamlValue&);
  YamlValue(YamlValue&&) noexcept;
  YamlValue& operator=(const YamlValue&);
  YamlValue& operator=(YamlValue&&) noexcept;
  ~YamlValue();

  static YamlValue null() { return YamlValue(); }
  static YamlValue boolean(bool b);
  static YamlValue number(YamlNumber n);
  static YamlValue string(std::string s);
  static YamlValue sequence(YamlSequence items);
  static YamlValue mapping(YamlMapping m);
  static YamlValue tagged(std::string tag, YamlValue value);

  Kind kind() const { return kind_; }
  bool is_null() const { return kind_ == Kind::Null; }
  bool is_bool() const { return kind_ == Kind::Bool; }
  bool is_number() const { return kind_ == Kind::Number; }
  bool is_string() const { return kind_ == Kind::String; }
  bool is_sequence() const { return kind_ == Kind::Sequence; }
  bool is_mapping() const { return kind_ == Kind::Mapping; }
  bool is_tagged() const { return kind_ == Kind::Tagged; }

  // Accessors: each requires the matching kind.
  bool as_bool() const { return b_; }
  const YamlNumber& as_number() const { return n_; }
  const std::string& as_string() const { return s_; }
  std::string& as_string() { return s_; }
  const YamlSequence& as_sequence() const { return seq_; }
  YamlSequence& as_sequence() { return seq_; }
  const YamlMapping& as_mapping() const;
  YamlMapping& as_mapping();
  const std::string& tag() const;     // Tagged only
  const YamlValue& untagged() const;  // Tagged only: the value under the tag
  YamlValue& untagged();

  // Replaces tagged values by the values under their tags ("looks through tags").
  const YamlValue& look_through_tags() const;

  // Mapping lookup by a plain string key (see YamlMapping::find); null when this
  // is not a mapping or has no such key.
  const YamlValue* get(std::string_view key) const;

  friend bool operator==(const YamlValue& a, const YamlValue& b);

 private:
  Kind kind_ = Kind::Null;
  bool b_ = false;
  YamlNumber n_;
  std::string s_;                     // String; Tagged: the tag
  YamlSequence seq_;                  // Sequence
  std::unique_ptr<YamlMapping> map_;  // Mapping
  std::unique_ptr<YamlValue> inner_;  // Tagged: the value under the tag
};

struct YamlMappingEntry {
  YamlValue key;
  YamlValue value;
  friend bool operator==(const YamlMappingEntry&, const YamlMappingEntry&) = default;
};

// Keys a record does not declare, with their values, ordered by key text in
// byte order (std::string compares as unsigned bytes). A std::map held
// behind one pointer, since most records have none (see Sparse); it offers
// the map's own members and converts to `const Map&`. A record whose last
// extra key went (such as a person's `type`) keeps no empty map.
class ExtraKeys : public Sparse<std::map<std::string, YamlValue, std::less<>>> {
  using Base = Sparse<std::map<std::string, YamlValue, std::less<>>>;

 public:
  using Map = std::map<std::string, YamlValue, std::less<>>;
  using key_type = Map::key_type;
  using mapped_type = Map::mapped_type;

  ExtraKeys() = default;
  ExtraKeys(std::initializer_list<value_type> entries) : Base(Map(entries)) {}
  ExtraKeys(Map map) : Base(std::move(map)) {}

  const Map& map() const { return value(); }

  // Looked up by any key text; throws as the map does for a missing key.
  template <class K>
  const YamlValue& at(const K& key) const {
    auto it = map().find(key);
    if (it == map().end()) return map().at(std::string(key));
    return it->second;
  }
  template <class K>
  YamlValue& at(const K& key) {
    auto it = find(key);
    if (it == end()) return edit().at(std::string(key));
    return it->second;
  }

  template <class K, class V>
  std::pair<iterator, bool> insert_or_assign(K&& key, V&& value) {
    return edit().insert_or_assign(std::forward<K>(key), std::forward<V>(value));
  }
  std::pair<iterator, bool> insert(const value_type& v) { return edit().insert(v); }
  std::pair<iterator, bool> insert(value_type&& v) { return edit().insert(std::move(v)); }
  template <class It>
  void insert(It first, It last) {
    if (first != last) edit().insert(first, last);
  }
  template <class K>
    requires(!std::is_convertible_v<const K&, const_iterator>)
  size_type erase(const K& key) {
    Map* m = get();
    if (m == nullptr) return 0;
    const size_type n = m->erase(key);
    if (m->empty()) clear();
    return n;
  }
  iterator erase(const_iterator pos) {
    iterator next = edit().erase(pos);
    if (get()->empty()) {
      clear();
      return end();
    }
    return next;
  }
  iterator erase(iterator pos) { return erase(const_iterator(pos)); }

  friend bool operator==(const ExtraKeys& a, const ExtraKeys& b) { return a.map() == b.map(); }
  friend bool operator==(const ExtraKeys& a, const Map& b) { return a.map() == b; }
};

// A string, or a sequence, becomes a list of its trimmed,
// non-blank strings, a number inside the sequence giving its
// yaml_number_text; booleans, nulls, nested values, tagged values and a lone
// number give nothing; an absent value gives the empty list.
std::vector<std::string> yaml_value_to_string_list(const std::optional<YamlValue>& value);
std::vector<std::string> yaml_value_to_string_list(const YamlValue* value);

// A short description for test output: YAML-like flow text.
std::string debug_string(const YamlValue& v);

}  // namespace zr
