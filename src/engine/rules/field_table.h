// Descriptor tables for record fields: one row per INI key names the record
// member, the field name shown in dumps and the conversion from text. A
// record's defaults are its member initialisers; reading a section visits
// only the keys it holds, so a record costs one lookup per present key.
#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/ordered_map.h"
#include "engine/rules/section_reader.h"

namespace veldrun::rules {

template <class Record>
struct FieldRow {
  std::string_view key;
  std::string_view field;
  void (*read)(const SectionReader& section, std::string_view key, Record& record);
  void (*dump)(const Record& record, std::string_view field, nlohmann::json& out);
};

template <class Record>
class FieldTable {
 public:
  FieldTable(std::initializer_list<FieldRow<Record>> rows) : rows_(rows) {
    for (size_t i = 0; i < rows_.size(); ++i) byKey_[std::string(rows_[i].key)].push_back(i);
  }

  // Reads every key of the section that has a row, in section order.
  void read(const SectionReader& section, Record& record) const {
    section.forEachEntry([&](const std::string& key, std::string_view) {
      const std::vector<size_t>* rows = byKey_.find(key);
      if (!rows) return;
      for (size_t i : *rows) rows_[i].read(section, rows_[i].key, record);
    });
  }

  // Every field of the table, in table order.
  void dump(const Record& record, nlohmann::json& out) const {
    for (const FieldRow<Record>& row : rows_) row.dump(record, row.field, out);
  }

 private:
  std::vector<FieldRow<Record>> rows_;
  CaseInsensitiveMap<std::vector<size_t>> byKey_;
};

// JSON forms of member values; unset optionals dump as null.
template <class T>
nlohmann::json fieldJson(const T& value) {
  return nlohmann::json(value);
}
template <class T>
nlohmann::json fieldJson(const std::optional<T>& value) {
  return value ? fieldJson(*value) : nlohmann::json(nullptr);
}
nlohmann::json fieldJson(double value);
template <class E>
  requires std::is_enum_v<E>
nlohmann::json fieldJson(E value) {
  return nlohmann::json(std::string(enumName(value)));
}

namespace detail {
template <class T>
struct MemberOf;
template <class R, class V>
struct MemberOf<V R::*> {
  using Record = R;
  using Value = V;
};
}  // namespace detail

// A row for `Member`, read through `Convert(section, key, current value)`:
// the current value is the default the record was initialised with.
template <auto Member, auto Convert>
FieldRow<typename detail::MemberOf<decltype(Member)>::Record> field(std::string_view key, std::string_view name) {
  using Record = typename detail::MemberOf<decltype(Member)>::Record;
  return {key, name,
          [](const SectionReader& section, std::string_view k, Record& record) {
            record.*Member = Convert(section, k, record.*Member);
          },
          [](const Record& record, std::string_view f, nlohmann::json& out) {
            out[std::string(f)] = fieldJson(record.*Member);
          }};
}

// The conversions of the field lists.
namespace convert {
bool boolean(const SectionReader& s, std::string_view key, bool current);
double number(const SectionReader& s, std::string_view key, double current);
double fixed(const SectionReader& s, std::string_view key, double current);
// A number rounded down.
double floored(const SectionReader& s, std::string_view key, double current);
std::optional<double> optionalNumber(const SectionReader& s, std::string_view key, const std::optional<double>& current);
std::string text(const SectionReader& s, std::string_view key, const std::string& current);
std::optional<std::string> optionalText(const SectionReader& s, std::string_view key,
                                        const std::optional<std::string>& current);
std::vector<std::string> list(const SectionReader& s, std::string_view key, const std::vector<std::string>& current);
std::vector<double> numbers(const SectionReader& s, std::string_view key, const std::vector<double>& current);
std::string weaponName(const SectionReader& s, std::string_view key, const std::string& current);
std::string typeName(const SectionReader& s, std::string_view key, const std::string& current);
// Degrees per tick from a rotation value (value / 256 * 360).
double rotation(const SectionReader& s, std::string_view key, double current);

template <class E, bool IgnoreCase>
E enumeration(const SectionReader& s, std::string_view key, E current) {
  return s.enumeration(key, current, IgnoreCase);
}
template <class E>
E enumerationOrNumber(const SectionReader& s, std::string_view key, E current) {
  return s.enumerationOrNumber(key, current);
}
}  // namespace convert

}  // namespace veldrun::rules
