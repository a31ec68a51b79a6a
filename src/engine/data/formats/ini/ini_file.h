// IniFile: the one INI model of the engine (rules, art, maps, map lists, mod
// metadata): sections in order of first creation, names compared
// case-insensitively, each section keeping its first spelling.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/ordered_map.h"
#include "engine/data/formats/ini/ini_section.h"
#include "engine/data/virtual_file.h"

namespace veldrun {

class IniFile {
 public:
  // Sections live on the heap so references to them survive adding others.
  using Sections = CaseInsensitiveMap<std::unique_ptr<IniSection>>;

  IniFile() = default;
  // Parses INI text (a UTF-8 byte-order mark at the start is ignored).
  explicit IniFile(std::string_view text);
  // The file's bytes, one character per byte.
  static IniFile fromVirtualFile(const VirtualFile& file);
  // Section name to an object of key to value (text, number, boolean or an
  // array for a list; a nested object becomes a sub-section).
  static IniFile fromJson(const nlohmann::json& data);

  IniFile(const IniFile& other);
  IniFile& operator=(const IniFile& other);
  IniFile(IniFile&&) noexcept = default;
  IniFile& operator=(IniFile&&) noexcept = default;
  virtual ~IniFile() = default;

  IniSection* getSection(std::string_view name);
  const IniSection* getSection(std::string_view name) const;
  IniSection& getOrCreateSection(std::string_view name);
  std::vector<IniSection*> getOrderedSections();
  std::vector<const IniSection*> getOrderedSections() const;
  const Sections& sections() const { return sections_; }

  // Merges every section of `other` into the section of the same name (created
  // at the end when absent) by the section merge rule.
  IniFile& mergeWith(const IniFile& other);
  IniFile clone() const { return *this; }
  std::string toString() const;

 private:
  Sections sections_;
};

}  // namespace veldrun
