/*
 * Stores a section's entries and sub-sections, merges one section into another and writes a
 * section back as text. A value is either plain text or a list, so the code that reads values
 * checks which one it holds. A merge first uses isNumericIndexArray and getHighestNumericIndex to
 * decide whether and where numbered entries are appended, then recurses into sub-sections by name.
 */
#include "engine/data/formats/ini/ini_section.h"

#include <algorithm>

#include "common/numbers.h"
#include "common/text.h"
#include "engine/data/formats/ini/ini_value_rules.h"

namespace veldrun {

void IniSection::set(std::string key, IniValue value) {
  entries_.insertOrAssign(std::move(key), std::move(value));
}

void IniSection::appendToList(std::string key, std::string element) {
  IniValue* existing = entries_.find(key);
  if (!existing) {
    entries_.insert(std::move(key), IniList{std::move(element)});
    return;
  }
  if (auto* plain = std::get_if<std::string>(existing)) {
    // The text is moved into a separate list first, because assigning to the variant destroys the
    // string it holds. A stored "A" followed by an appended "B" gives the list A, B.
    IniList list{std::move(*plain)};
    *existing = std::move(list);
  }
  std::get<IniList>(*existing).push_back(std::move(element));
}

IniSection& IniSection::getOrCreateSection(std::string_view name) {
  if (IniSection* existing = getSection(name)) return *existing;
  return subSections_.emplace_back(std::string(name));
}

IniSection* IniSection::getSection(std::string_view name) {
  auto it = std::find_if(subSections_.begin(), subSections_.end(),
                         [&](const IniSection& s) { return text::equalsIgnoreCase(s.name_, name); });
  return it == subSections_.end() ? nullptr : &*it;
}

const IniSection* IniSection::getSection(std::string_view name) const {
  return const_cast<IniSection*>(this)->getSection(name);
}

IniSection& IniSection::mergeWith(const IniSection& other, const MergeObserver& observer) {
  if (&other == this) {
    // The loop below inserts into entries_, so it must not iterate over that same map.
    IniSection copy = other;
    return mergeWith(copy, observer);
  }
  bool appendNumbered = isNumericIndexArray() && other.isNumericIndexArray();
  // Both values are fixed before the loop, as the entries it adds would change them. With 1=A, 2=B
  // here and 1=C, 5=D incoming, numbering starts at 3 and the result gains 3=C and 4=D.
  int64_t nextIndex = appendNumbered ? getHighestNumericIndex() + 1 : 0;
  for (const auto& [key, value] : other.entries_) {
    std::string storedKey =
        appendNumbered && ini::isAllDigits(key) && std::holds_alternative<std::string>(value)
            ? std::to_string(nextIndex++)
            : key;
    // The observer runs before set, which moves storedKey away.
    if (observer) observer(storedKey, value);
    set(std::move(storedKey), value);
  }
  for (const IniSection& sub : other.subSections_) getOrCreateSection(sub.name_).mergeWith(sub);
  return *this;
}

void IniSection::appendText(std::string& out, std::string_view fullName) const {
  out.append("[").append(fullName).append("]\r\n");
  for (const auto& [key, value] : entries_) {
    if (const auto* plain = std::get_if<std::string>(&value)) {
      out.append(key).append("=").append(*plain).append("\r\n");
    } else {
      // An empty list writes no line, so its key is lost in the text.
      for (const std::string& element : std::get<IniList>(value)) {
        out.append(key).append("[]=").append(element).append("\r\n");
      }
    }
  }
  out.append("\r\n");
  for (const IniSection& sub : subSections_) sub.appendText(out, std::string(fullName) + "." + sub.name_);
}

std::string IniSection::toString() const {
  std::string out;
  appendText(out, name_);
  return out;
}

int64_t IniSection::getHighestNumericIndex() const {
  int64_t highest = -1;
  for (const auto& [key, value] : entries_) {
    std::optional<double> number = key.empty() ? std::nullopt : num::parseNumber(key);
    // Only the canonical spelling counts: "3" is an index, while "03" is skipped although
    // isNumericIndexArray accepts it. Negative keys cannot lower the result below -1.
    if (!number || !num::isSafeInteger(*number) || num::numberToString(*number) != key) continue;
    highest = std::max(highest, static_cast<int64_t>(*number));
  }
  return highest;
}

bool IniSection::isNumericIndexArray() const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const auto& entry) { return ini::isAllDigits(entry.first); });
}

std::string IniSection::getConcatenatedValues() const {
  std::string out;
  for (const auto& [key, value] : entries_) {
    if (const auto* plain = std::get_if<std::string>(&value)) {
      out += *plain;
    } else {
      for (const std::string& element : std::get<IniList>(value)) out += element;
    }
  }
  return out;
}

}  // namespace veldrun
