// A content source over files held in memory: tests build rules content
// from INI text directly, without archives.
#pragma once

#include <string>
#include <vector>

#include "common/ordered_map.h"
#include "engine/rules/content/content_source.h"

namespace veldrun::rules {

class MemoryContentSource : public ContentSource {
 public:
  explicit MemoryContentSource(std::string profileId = "yr");

  // Adds or replaces a file (names compared case-insensitively).
  void setFile(std::string name, std::string bytes);
  void removeFile(std::string_view name);
  void setModName(std::optional<std::string> name) { modName_ = std::move(name); }

  std::optional<IniFile> findIni(std::string_view name) override;
  std::optional<std::vector<uint8_t>> readFile(std::string_view name) override;
  bool fileExists(std::string_view name) override { return files_.contains(name); }
  std::vector<KeyAssignment> explainKey(std::string_view file, std::string_view section,
                                        std::string_view key) override;
  const GameProfile& profile() const override { return *profile_; }
  std::optional<std::string> modName() const override { return modName_; }

 private:
  const GameProfile* profile_;
  CaseInsensitiveMap<std::string> files_;
  std::optional<std::string> modName_;
};

}  // namespace veldrun::rules
