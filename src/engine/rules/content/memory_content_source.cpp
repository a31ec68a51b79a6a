/*
 * Serves content from a map of file names to text, with the profile looked up once by id at
 * construction. INI text is parsed anew on each request, so a file replaced through setFile shows
 * in the next call.
 */
#include "engine/rules/content/memory_content_source.h"

namespace veldrun::rules {

MemoryContentSource::MemoryContentSource(std::string profileId) : profile_(&gameProfile(profileId)) {}

void MemoryContentSource::setFile(std::string name, std::string bytes) {
  files_.insertOrAssign(std::move(name), std::move(bytes));
}

void MemoryContentSource::removeFile(std::string_view name) {
  files_.erase(name);
}

std::optional<IniFile> MemoryContentSource::findIni(std::string_view name) {
  const std::string* text = files_.find(name);
  if (!text) return std::nullopt;
  return IniFile(*text);
}

std::optional<std::vector<uint8_t>> MemoryContentSource::readFile(std::string_view name) {
  const std::string* bytes = files_.find(name);
  if (!bytes) return std::nullopt;
  return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

std::vector<KeyAssignment> MemoryContentSource::explainKey(std::string_view file, std::string_view section,
                                                           std::string_view key) {
  const std::string* text = files_.find(file);
  if (!text) return {};
  IniFile ini(*text);
  const IniSection* found = ini.getSection(section);
  // A missing section or key gives an empty list, which callers read as "this file does not assign
  // it".
  if (!found || !found->has(key)) return {};
  // At most one assignment is reported, since includes are not followed here, which also leaves
  // the chain empty. The file name is the spelling stored in the map, not the caller's.
  return {{std::string(*files_.findKey(file)),
           findAssignmentLine(*text, section, key),
           found->getString(key),
           {}}};
}

}  // namespace veldrun::rules
