/*
 * Turns the text of a catalogue into ModMeta records, taking the section names from [General] and
 * parsing each named section with modMetaFromIni. One bad entry costs only itself, while a missing
 * [General] fails the whole read. The shipped text is fetched separately and has to be passed to
 * the reader by the caller.
 */
#include "engine/mods/catalogue/mod_catalogue.h"

#include "common/embedded_files.h"
#include "common/log.h"
#include "common/text.h"
#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/vfs/game_path.h"
#include "engine/mods/mods_errors.h"

namespace veldrun::mods {

namespace {

constexpr const char* kComponent = "ModManager";

// Ignores the keys and reads single values and lists alike, dropping blank names. Duplicates are
// kept, so a name listed twice yields its entry twice.
std::vector<std::string> listedNames(const IniSection& general) {
  std::vector<std::string> names;
  for (const auto& [key, value] : general.entries()) {
    if (const std::string* one = std::get_if<std::string>(&value)) {
      if (!text::trim(*one).empty()) names.emplace_back(text::trim(*one));
    } else {
      for (const std::string& element : std::get<IniList>(value)) {
        if (!text::trim(element).empty()) names.emplace_back(text::trim(element));
      }
    }
  }
  return names;
}

}  // namespace

std::vector<ModMeta> readModCatalogue(std::string_view iniText) {
  IniFile ini(iniText);
  const IniSection* general = ini.getSection("General");
  if (!general) throw ModMetaError("mods.ini is missing the [General] section");
  std::vector<ModMeta> entries;
  for (const std::string& name : listedNames(*general)) {
    const IniSection* section = ini.getSection(name);
    if (!section) {
      log::warn(kComponent, "Mod {} has no INI section", quotedName(name));
      continue;
    }
    try {
      entries.push_back(modMetaFromIni(*section));
    } catch (const ModMetaError& e) {
      log::warn(kComponent, "Skipping the catalogue entry {}: {}", quotedName(name), e.what());
    }
  }
  return entries;
}

std::string shippedModCatalogue() {
  // The fallback still has a [General] section, so reading it gives an empty catalogue and no
  // exception.
  return readEmbeddedText("mods.ini").value_or("[General]\n");
}

}  // namespace veldrun::mods
