// IniSection: one section of an INI file, entries in insertion order with
// case-insensitive keys, and the typed getters every rules reader uses. Values
// stay text until a getter types them with the reader's default.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "common/ordered_map.h"

namespace veldrun {

using IniList = std::vector<std::string>;
// A plain text, or the list that "Key[]=" lines build.
using IniValue = std::variant<std::string, IniList>;

// One member of an enumeration a getter may accept.
struct IniEnumMember {
  std::string_view name;
  int value;
};
using IniEnumTable = std::span<const IniEnumMember>;

struct IniEnumOptions {
  bool caseInsensitive = false;
  // Texts mapped to member names before the lookup.
  std::span<const std::pair<std::string_view, std::string_view>> aliases = {};
};

class IniSection {
 public:
  using Entries = CaseInsensitiveMap<IniValue>;

  explicit IniSection(std::string name = {}) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  const Entries& entries() const { return entries_; }

  const IniValue* get(std::string_view key) const { return entries_.find(key); }
  bool has(std::string_view key) const { return entries_.contains(key); }
  // A key that exists under another spelling keeps its spelling and position.
  void set(std::string key, IniValue value);
  // What a "Key[]=" line does: appends to the list under `key` (a plain value
  // stored there becomes the list's first element).
  void appendToList(std::string key, std::string element);
  bool deleteKey(std::string_view key) { return entries_.erase(key); }

  // Nested sections (built from structured data only). References stay valid
  // until the next sub-section is created.
  IniSection& getOrCreateSection(std::string_view name);
  IniSection* getSection(std::string_view name);
  const IniSection* getSection(std::string_view name) const;
  const std::vector<IniSection>& getOrderedSections() const { return subSections_; }

  // Told of every entry a merge sets, under the key it is stored as.
  using MergeObserver = std::function<void(const std::string& key, const IniValue& value)>;

  // Numeric-index lists (both sides with an all-digit key) append the incoming
  // numbered values after this section's highest index; everything else is set
  // by key. Sub-sections merge recursively.
  IniSection& mergeWith(const IniSection& other, const MergeObserver& observer = {});
  IniSection clone() const { return *this; }
  // "[name]", one "key=value" (or "key[]=element") line per entry, an empty
  // line, then the sub-sections as "[name.child]"; lines end in CR LF.
  std::string toString() const;

  // Typed getters: a missing key or a list value reads as empty text. Invalid
  // text logs a warning under "[IniSection: name]" and gives the default.
  std::string getString(std::string_view key, std::string_view defaultValue = "") const;
  double getNumber(std::string_view key, double defaultValue = 0) const;
  double getFixed(std::string_view key, double defaultValue = 0) const;
  // yes/1/true/on and no/0/false/off (any case); anything else silently gives the default.
  bool getBool(std::string_view key, bool defaultValue = false) const;
  IniList getKeyArray(std::string_view key, IniList defaultValue = {}) const;
  IniList getArray(std::string_view key, IniList defaultValue = {}) const;
  std::vector<double> getNumberArray(std::string_view key, std::vector<double> defaultValue = {}) const;
  std::vector<double> getFixedArray(std::string_view key, std::vector<double> defaultValue = {}) const;
  // The member named by the trimmed text (numbers are never names).
  int getEnumValue(std::string_view key, int defaultValue, IniEnumTable members,
                   IniEnumOptions options = {}) const;
  // A member name or the decimal value of an existing member.
  int getEnumNumericValue(std::string_view key, int defaultValue, IniEnumTable members) const;
  std::vector<int> getEnumValueArray(std::string_view key, std::vector<int> defaultValue,
                                     IniEnumTable members, bool caseInsensitive = false) const;

  template <class E>
  E getEnum(std::string_view key, E defaultValue, IniEnumTable members, IniEnumOptions options = {}) const {
    return static_cast<E>(getEnumValue(key, static_cast<int>(defaultValue), members, options));
  }
  template <class E>
  E getEnumNumeric(std::string_view key, E defaultValue, IniEnumTable members) const {
    return static_cast<E>(getEnumNumericValue(key, static_cast<int>(defaultValue), members));
  }
  template <class E>
  std::vector<E> getEnumArray(std::string_view key, std::vector<E> defaultValue, IniEnumTable members,
                              bool caseInsensitive = false) const {
    std::vector<int> fallback;
    for (E value : defaultValue) fallback.push_back(static_cast<int>(value));
    std::vector<E> typed;
    for (int value : getEnumValueArray(key, std::move(fallback), members, caseInsensitive)) {
      typed.push_back(static_cast<E>(value));
    }
    return typed;
  }

  // The largest key whose decimal rendering is the key itself, or -1.
  int64_t getHighestNumericIndex() const;
  // True when at least one key is all digits.
  bool isNumericIndexArray() const;
  // Every value in entry order without separator (list elements one by one).
  std::string getConcatenatedValues() const;

 private:
  std::string_view textOf(std::string_view key) const;
  void appendText(std::string& out, std::string_view fullName) const;

  std::string name_;
  Entries entries_;
  std::vector<IniSection> subSections_;
};

}  // namespace veldrun
