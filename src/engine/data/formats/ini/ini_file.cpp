/*
 * Builds the INI model from text or JSON, and copies, looks up, merges and prints its sections.
 * Text goes to parseIniText, which fills the object under construction, while JSON objects are
 * walked recursively into the same section structure. Creating a section and merging both look the
 * name up first, so a name that differs only in case lands in the existing section.
 */
#include "engine/data/formats/ini/ini_file.h"

#include <nlohmann/json.hpp>

#include "common/log.h"
#include "common/numbers.h"
#include "engine/data/formats/ini/ini_text_parser.h"

namespace veldrun {

namespace {

std::string jsonScalarText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_number()) return num::numberToString(value.get<double>());
  // Null, and an object or array nested inside a list, end up here and become empty text.
  return {};
}

void fillSectionFromJson(IniSection& section, const nlohmann::json& data) {
  for (const auto& [key, value] : data.items()) {
    if (value.is_object()) {
      // The reference into the parent's sub-section vector holds during the recursion, because the
      // nested call only adds sub-sections to the child itself.
      fillSectionFromJson(section.getOrCreateSection(key), value);
    } else if (value.is_array()) {
      IniList list;
      for (const nlohmann::json& element : value) list.push_back(jsonScalarText(element));
      section.set(key, std::move(list));
    } else {
      section.set(key, jsonScalarText(value));
    }
  }
}

}  // namespace

IniFile::IniFile(std::string_view text) {
  parseIniText(text, *this);
}

IniFile IniFile::fromVirtualFile(const VirtualFile& file) {
  std::span<const uint8_t> bytes = file.getBytes();
  return IniFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

IniFile IniFile::fromJson(const nlohmann::json& data) {
  IniFile ini;
  if (!data.is_object()) {
    log::warn("IniFile", "IniFile: Constructor called with unknown source type.");
    return ini;
  }
  for (const auto& [name, section] : data.items()) {
    if (!section.is_object()) {
      log::warn("IniFile", "Section \"{}\" of the structured data is not an object of keys; it is skipped.",
                name);
      continue;
    }
    fillSectionFromJson(ini.getOrCreateSection(name), section);
  }
  return ini;
}

IniFile::IniFile(const IniFile& other) {
  *this = other;
}

IniFile& IniFile::operator=(const IniFile& other) {
  if (this == &other) return *this;
  // The deep copy is built aside and moved in at the end, so an exception while copying leaves
  // this file unchanged. Pointers to the sections held before the assignment dangle afterwards.
  Sections copy;
  for (const auto& [name, section] : other.sections_)
    copy.insert(name, std::make_unique<IniSection>(*section));
  sections_ = std::move(copy);
  return *this;
}

IniSection* IniFile::getSection(std::string_view name) {
  std::unique_ptr<IniSection>* section = sections_.find(name);
  return section ? section->get() : nullptr;
}

const IniSection* IniFile::getSection(std::string_view name) const {
  const std::unique_ptr<IniSection>* section = sections_.find(name);
  return section ? section->get() : nullptr;
}

IniSection& IniFile::getOrCreateSection(std::string_view name) {
  if (IniSection* existing = getSection(name)) return *existing;
  std::string key(name);
  // The first dereference reaches the stored unique_ptr, the second the section it owns.
  return **sections_.insert(key, std::make_unique<IniSection>(key)).first;
}

std::vector<IniSection*> IniFile::getOrderedSections() {
  std::vector<IniSection*> ordered;
  ordered.reserve(sections_.size());
  for (auto& [name, section] : sections_) ordered.push_back(section.get());
  return ordered;
}

std::vector<const IniSection*> IniFile::getOrderedSections() const {
  std::vector<const IniSection*> ordered;
  ordered.reserve(sections_.size());
  for (const auto& [name, section] : sections_) ordered.push_back(section.get());
  return ordered;
}

IniFile& IniFile::mergeWith(const IniFile& other) {
  // Merging a file into itself works from a copy, so the loop does not read sections while
  // changing them. A section with 0=A ends up with 0=A and 1=A.
  if (&other == this) return mergeWith(IniFile(other));
  for (const auto& [name, section] : other.sections_) getOrCreateSection(name).mergeWith(*section);
  return *this;
}

std::string IniFile::toString() const {
  std::string out;
  for (const auto& [name, section] : sections_) out += section->toString();
  return out;
}

}  // namespace veldrun
