/*
 * Boils the rules content and engine version down to one checksum and a readable identity string.
 * contentHashFiles decides which files count and in what order, computeModHash feeds them to a
 * CRC, and contentIdentity combines the result with the profile, mod and extension runtime.
 */
#include "engine/rules/content/content_hash.h"

#include <fmt/format.h>

#include "common/log.h"
#include "common/text.h"
#include "common/version.h"
#include "engine/data/crc32.h"
#include "engine/rules/content/content_source.h"
#include "engine/rules/content/game_modes.h"
#include "engine/rules/rules_errors.h"

namespace veldrun::rules {

// The order of the list is part of the result, since a CRC depends on the order of its input;
// moving an entry changes the hash.
std::vector<std::string> contentHashFiles(ContentSource& source, const GameModes& modes) {
  std::vector<std::string> files{"rulesbw.ini", "artbw.ini", "mpmodesbw.ini", "shroud.shp"};
  const char* const bases[] = {"rules.ini", "art.ini", "ai.ini"};
  for (const char* base : bases) files.push_back(source.fileNameVariant(base));
  files.emplace_back("nodogengikills.ini");
  for (const char* base : bases) {
    std::string edition = source.engineBaseFileName(base);
    // Skips the base file when it is the same as the variant already listed.
    if (!text::equalsIgnoreCase(edition, source.fileNameVariant(base))) files.push_back(edition);
  }
  std::vector<std::string> theaters = source.theaterIniNames();
  if (theaters.empty()) {
    throw RulesError("Unsupported engineType \"" + std::string(gameEditionText(source.profile().edition)) +
                     "\"");
  }
  files.insert(files.end(), theaters.begin(), theaters.end());
  for (const GameMode& mode : modes.getAll()) {
    // Mode overrides may be missing; any other listed file that is missing makes computeModHash
    // throw.
    if (source.fileExists(mode.rulesOverride)) {
      files.push_back(mode.rulesOverride);
    } else {
      log::info("Engine", "Skipping missing optional multiplayer mode rules \"{}\" while hashing content.",
                mode.rulesOverride);
    }
  }
  return files;
}

uint32_t computeModHash(ContentSource& source, const GameModes& modes) {
  Crc32 crc;
  for (const std::string& name : contentHashFiles(source, modes)) {
    if (!source.fileExists(name)) throw RulesError("File " + name + " not found for hashing");
    if (text::endsWithIgnoreCase(name, ".ini")) {
      // INI files are hashed as the text of their loaded form, other files as raw bytes.
      crc.append(source.getRequiredIni(name).toString());
    } else {
      std::optional<std::vector<uint8_t>> bytes = source.readFile(name);
      if (!bytes) throw RulesError("File " + name + " not found for hashing");
      crc.append(*bytes);
    }
  }
  crc.append(engineVersionText());
  return crc.get();
}

// Keeps the first two parts: "1.4.2" gives "1.4". With fewer than two dots the whole text is
// returned.
std::string engineVersionText() {
  std::string_view version = kApplicationVersion;
  size_t first = version.find('.');
  size_t second = first == std::string_view::npos ? first : version.find('.', first + 1);
  return std::string(version.substr(0, second));
}

// The hash is in hex without a prefix, so 255 starts the string with "ff".
std::string contentIdentity(uint32_t modHash, ContentSource& source) {
  std::optional<std::string> mod = source.modName();
  const std::optional<std::string>& runtime = source.profile().extensionRuntime;
  return fmt::format("{:x}.{}.mod:{}.{}", modHash, source.profile().id, mod ? *mod : "none",
                     runtime ? *runtime : "none");
}

}  // namespace veldrun::rules
