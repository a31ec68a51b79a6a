// ModMeta: what is known of one mod, read from an INI section with the keys
// of "modbw.ini" and of the catalogue's entries (ID, Name, Description,
// Author, Website, Version, Download, DownloadSize, ManualDownload, SHA256).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/formats/ini/ini_section.h"

namespace veldrun::mods {

struct ModMeta {
  std::string id;
  std::string name;
  bool supported = false;
  std::optional<std::string> description;
  std::vector<std::string> authors;
  std::optional<std::string> website;
  std::optional<std::string> version;
  std::optional<std::string> download;   // an address, absolute or relative to the mods base address
  std::optional<uint64_t> downloadSize;  // bytes
  bool manualDownload = false;
  std::optional<std::string> sha256;  // of the archive, lower-case hexadecimal
  std::optional<std::string> baseProfile;
  std::optional<std::string> runtimeProfile;
  std::vector<std::string> extensions;
};

// Only ASCII letters, digits, "-" and "_", at least one.
bool isValidModId(std::string_view id);

// Throws ModMetaError: "Mod meta missing ID", "Mod meta has invalid ID ...",
// "Mod meta missing Name".
ModMeta modMetaFromIni(const IniSection& section);

}  // namespace veldrun::mods
