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
#include "engine/data/formats/ini/ini_section.h"
#include "engine/data/formats/palette/color.h"
#include "engine/rules/json_support.h"

namespace veldrun::rules {

template <class Record>
struct FieldRow {
  std::string_view key;
  std::string_view field;
  void (*read)(const IniSection& section, std::string_view key, Record& record);
  void (*dump)(const Record& record, std::string_view field, nlohmann::json& out);
};

template <class Record>
class FieldTable {
 public:
  FieldTable(std::initializer_list<FieldRow<Record>> rows) : rows_(rows) {
    for (size_t i = 0; i < rows_.size(); ++i) byKey_[std::string(rows_[i].key)].push_back(i);
  }

  // Reads every key of the section that has a row, in section order; tells
  // whether there was any.
  // Walks whichever is shorter, the rows or the section's entries, so a
  // small table costs little on a long section and the other way round.
  bool read(const IniSection& section, Record& record) const {
    bool any = false;
    if (rows_.size() < section.entries().size()) {
      for (const FieldRow<Record>& row : rows_) {
        if (!section.has(row.key)) continue;
        any = true;
        row.read(section, row.key, record);
      }
      return any;
    }
    for (const auto& [key, value] : section.entries()) {
      const std::vector<size_t>* rows = byKey_.find(key);
      if (!rows) continue;
      any = true;
      for (size_t i : *rows) rows_[i].read(section, rows_[i].key, record);
    }
    return any;
  }

  // A record read from the section, starting from `record`.
  Record readRecord(const IniSection& section, Record record = {}) const {
    read(section, record);
    return record;
  }

  // The record, starting from `record`, when the section holds one of the
  // table's keys; nothing otherwise.
  std::optional<Record> readGroup(const IniSection& section, Record record = {}) const {
    if (!read(section, record)) return std::nullopt;
    return record;
  }

  std::vector<std::string_view> keys() const {
    std::vector<std::string_view> keys;
    for (const FieldRow<Record>& row : rows_) keys.push_back(row.key);
    return keys;
  }

  // Every field of the table, in table order.
  void dump(const Record& record, nlohmann::json& out) const {
    for (const FieldRow<Record>& row : rows_) row.dump(record, row.field, out);
  }
  nlohmann::json dump(const Record& record) const {
    nlohmann::json out = nlohmann::json::object();
    dump(record, out);
    return out;
  }

 private:
  std::vector<FieldRow<Record>> rows_;
  CaseInsensitiveMap<std::vector<size_t>> byKey_;
};

// JSON of a field value: non-finite numbers as "Infinity", "-Infinity" or
// "NaN", unset optionals as null, enumerations by name.
nlohmann::json numberJson(double value);
template <class T>
nlohmann::json fieldJson(const T& value) {
  if constexpr (std::is_same_v<T, double>) {
    return numberJson(value);
  } else {
    return nlohmann::json(value);
  }
}
nlohmann::json fieldJson(const Color& colour);
nlohmann::json fieldJson(const std::vector<Color>& colours);
template <class T>
nlohmann::json fieldJson(const std::optional<T>& value) {
  return value ? fieldJson(*value) : nlohmann::json(nullptr);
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

// The slot of a dotted field name ("cursor.move") in a JSON object.
nlohmann::json& jsonSlot(nlohmann::json& out, std::string_view field);

// A row for `Member`, read through `Convert(section, key, current value)`:
// the current value is the default the record was initialised with.
template <auto Member, auto Convert>
FieldRow<typename detail::MemberOf<decltype(Member)>::Record> field(std::string_view key,
                                                                    std::string_view name) {
  using Record = typename detail::MemberOf<decltype(Member)>::Record;
  return {key, name,
          [](const IniSection& section, std::string_view k, Record& record) {
            record.*Member = Convert(section, k, record.*Member);
          },
          [](const Record& record, std::string_view f, nlohmann::json& out) {
            jsonSlot(out, f) = fieldJson(record.*Member);
          }};
}

// A row for the member `Inner` of the sub-record `Outer`.
template <auto Outer, auto Inner, auto Convert>
FieldRow<typename detail::MemberOf<decltype(Outer)>::Record> nestedField(std::string_view key,
                                                                         std::string_view name) {
  using Record = typename detail::MemberOf<decltype(Outer)>::Record;
  return {key, name,
          [](const IniSection& section, std::string_view k, Record& record) {
            (record.*Outer).*Inner = Convert(section, k, (record.*Outer).*Inner);
          },
          [](const Record& record, std::string_view f, nlohmann::json& out) {
            jsonSlot(out, f) = fieldJson((record.*Outer).*Inner);
          }};
}

// The conversions of the field lists.
namespace convert {
bool boolean(const IniSection& s, std::string_view key, bool current);
double number(const IniSection& s, std::string_view key, double current);
double fixed(const IniSection& s, std::string_view key, double current);
// A number rounded down.
double floored(const IniSection& s, std::string_view key, double current);
std::optional<double> optionalNumber(const IniSection& s, std::string_view key,
                                     const std::optional<double>& current);
// Set once the key is written (rows read only the keys a section holds); a
// value that is no boolean reads as `Fallback`.
template <bool Fallback>
std::optional<bool> optionalBool(const IniSection& s, std::string_view key, const std::optional<bool>&) {
  return s.getBool(key, Fallback);
}
std::string text(const IniSection& s, std::string_view key, const std::string& current);
std::vector<std::string> list(const IniSection& s, std::string_view key,
                              const std::vector<std::string>& current);
std::vector<double> numbers(const IniSection& s, std::string_view key, const std::vector<double>& current);
// The weapon-name rule (empty or "none" is no weapon).
std::string weaponName(const IniSection& s, std::string_view key, const std::string& current);
// A type name where empty or "none" means none ("").
std::string typeName(const IniSection& s, std::string_view key, const std::string& current);
// Degrees per tick from a rotation value (value / 256 * 360).
double rotation(const IniSection& s, std::string_view key, double current);

template <class E, bool IgnoreCase>
E enumeration(const IniSection& s, std::string_view key, E current) {
  return s.getEnum<E>(key, current, enumTable<E>(), {.caseInsensitive = IgnoreCase});
}
template <class E>
E enumerationOrNumber(const IniSection& s, std::string_view key, E current) {
  return s.getEnumNumeric<E>(key, current, enumTable<E>());
}

// The extension dialect.
namespace extension {
bool boolean(const IniSection& s, std::string_view key, bool current);
double number(const IniSection& s, std::string_view key, double current);
std::optional<double> optionalNumber(const IniSection& s, std::string_view key,
                                     const std::optional<double>& current);
int64_t integer(const IniSection& s, std::string_view key, int64_t current);
std::optional<bool> optionalBool(const IniSection& s, std::string_view key,
                                 const std::optional<bool>& current);
// A boolean or a number (non-zero meaning yes).
bool boolOrNumber(const IniSection& s, std::string_view key, bool current);
std::optional<bool> optionalBoolOrNumber(const IniSection& s, std::string_view key,
                                         const std::optional<bool>& current);
std::string text(const IniSection& s, std::string_view key, const std::string& current);
// Unset when empty.
std::optional<std::string> optionalText(const IniSection& s, std::string_view key,
                                        const std::optional<std::string>& current);
// Unset when empty or "none".
std::optional<std::string> optionalName(const IniSection& s, std::string_view key,
                                        const std::optional<std::string>& current);
std::vector<std::string> list(const IniSection& s, std::string_view key,
                              const std::vector<std::string>& current);
// Without case-insensitive duplicates.
std::vector<std::string> distinctList(const IniSection& s, std::string_view key,
                                      const std::vector<std::string>& current);
}  // namespace extension
}  // namespace convert

}  // namespace veldrun::rules
