// Where the rules content is read from: the mounted resource layers of an
// installation (through the engine's resource hub), a folder of loose INI
// files, or INI files handed in directly by tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/vfs/game_profile.h"

namespace veldrun::rules {

// One assignment of a key by one file, for explanations.
struct KeyAssignment {
  std::string file;
  int line = 0;  // 1-based; 0 when unknown
  std::string value;
  std::vector<std::string> includeChain;  // root first, when the file was included
};

class ContentSource {
 public:
  virtual ~ContentSource() = default;

  // The effective INI of a file (includes applied), or nothing when absent.
  virtual std::optional<IniFile> findIni(std::string_view name) = 0;
  // The raw bytes of any file, or nothing when absent.
  virtual std::optional<std::vector<uint8_t>> readFile(std::string_view name) = 0;
  virtual bool fileExists(std::string_view name) = 0;
  // Every assignment of the key in the file and its includes, in order.
  virtual std::vector<KeyAssignment> explainKey(std::string_view file, std::string_view section,
                                                std::string_view key) = 0;

  virtual const GameProfile& profile() const = 0;
  // The active mod's name, or nothing.
  virtual std::optional<std::string> modName() const = 0;
  // The theater INI files of the edition, in theater order.
  std::vector<std::string> theaterIniNames() const;

  // The profile's variant of a file name (rules.ini → rulesmd.ini).
  std::string fileNameVariant(std::string_view name);
  // The edition rule alone.
  std::string engineBaseFileName(std::string_view name) const;

  // Fails with "Required INI file ... is not available in the mounted resource layers."
  IniFile getRequiredIni(std::string_view name);
  // A missing file yields an empty INI and a warning.
  IniFile getIni(std::string_view name);
};

// The line (1-based) of the last assignment of `key` in `section` of INI
// text, or 0 when the text does not assign it.
int findAssignmentLine(std::string_view text, std::string_view section, std::string_view key);

}  // namespace veldrun::rules
