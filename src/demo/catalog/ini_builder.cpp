/*
 * Fills IniFile sections from plain lists of entries and names, getting or creating the section
 * first, and joins strings into one list value.
 */
#include "demo/catalog/ini_builder.h"

namespace veldrun::demo {

IniSection& addSection(IniFile& ini, std::string_view name, const IniEntries& entries) {
  IniSection& section = ini.getOrCreateSection(name);
  for (const auto& [key, value] : entries) section.set(key, value);
  return section;
}

void addTypeList(IniFile& ini, std::string_view name, const std::vector<std::string>& types) {
  IniSection& section = ini.getOrCreateSection(name);
  for (size_t n = 0; n < types.size(); ++n) section.set(std::to_string(n), types[n]);
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (const std::string& part : parts) {
    // Tests the text, not the position: {"a", "b"} gives "a,b", while an empty first part adds no
    // separator.
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

}  // namespace veldrun::demo
