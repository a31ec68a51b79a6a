/*
 * Loads texts into a Strings table in two separate passes. The first gets bytes through a
 * caller-supplied fetch function, and the language reported by an optional CSF picks the JSON
 * locale file. The second looks tables up by name in the virtual file system, tags each with a
 * layer and then fills gaps from a short built-in list. Within a layer the table prefers the later
 * addition, so the order of calls here decides which file's text is shown.
 */
#include "engine/data/strings/game_strings_loader.h"

#include <nlohmann/json.hpp>

#include "common/embedded_files.h"
#include "common/log.h"
#include "engine/data/vfs/game_path.h"

namespace veldrun {

namespace {

constexpr std::string_view kComponent = "GameStrings";

struct BuiltInLabel {
  std::string_view label;
  std::string_view text;
};
constexpr BuiltInLabel kBuiltInFallbacks[] = {
    {"GUI:Options", "Options"}, {"GUI:Optionss", "Options"}, {"TXT_READY", "Ready"},
    {"TXT_HOLD", "Hold"},       {"TXT_PRIMARY", "Primary"},
};

// Merges one CSF from the VFS; false when the VFS lacks it or it cannot be read.
bool mergeVfsCsf(Strings& strings, const VirtualFileSystem& vfs, const std::string& name, StringLayer layer) {
  std::optional<VirtualFileSystem::Found> found;
  // One try block covers lookup, parsing and merging, so a damaged table costs its own texts and
  // mergeGameStrings goes on to the next name.
  try {
    found = vfs.findFile(name);
    if (!found) return false;
    CsfFile csf(found->file);
    StringProvenance provenance{name, found->descriptor ? found->descriptor->filename : std::string()};
    StringMergeResult merged = strings.fromCsf(csf, layer, provenance);
    log::info(kComponent, "Merged {} {} strings from VFS CSF {} ({} new keys).", merged.count,
              stringLayerName(layer), quotedName(name), merged.newKeys);
    return true;
  } catch (const std::exception& e) {
    log::warn(kComponent, "Failed to parse VFS CSF {}: {}", quotedName(name), e.what());
    return false;
  }
}

}  // namespace

ResourceFetcher embeddedResourceFetcher() {
  return [](std::string_view path) -> std::optional<std::vector<uint8_t>> {
    std::optional<std::span<const unsigned char>> bytes = findEmbeddedFile(path);
    if (!bytes) return std::nullopt;
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
  };
}

void loadApplicationStrings(Strings& strings, const ResourceFetcher& fetch,
                            const ApplicationStringSettings& settings) {
  std::string locale = settings.defaultLocale;
  if (std::optional<std::vector<uint8_t>> csfBytes = fetch(settings.csfFile)) {
    CsfFile csf(VirtualFile::fromBytes(std::move(*csfBytes), settings.csfFile));
    strings.fromCsf(csf, StringLayer::ApplicationFallback, StringProvenance{settings.csfFile, "application"});
    // A CSF that reports no language leaves the default in place: with defaultLocale "en-US" the
    // next fetch asks for "locale/en-US.json".
    if (std::optional<std::string_view> csfLocale = csf.getIsoLocale()) locale = *csfLocale;
  } else {
    // The program ships no string table of its own (those are game data), so
    // a configured one that is not among its files is the usual case.
    log::info(kComponent, "The application string table {} is not among the program's files; starting with "
              "the locale file's texts.", quotedName(settings.csfFile));
  }
  std::string localeFile = "locale/" + locale + ".json";
  std::optional<std::vector<uint8_t>> json = fetch(localeFile);
  if (!json) {
    log::warn(kComponent, "Locale file {} not found.", quotedName(localeFile));
    return;
  }
  // The last argument turns exceptions off, so malformed JSON comes back as a discarded value for
  // the check below.
  nlohmann::json labels = nlohmann::json::parse(json->begin(), json->end(), nullptr, false);
  if (labels.is_discarded() || !labels.is_object()) {
    log::warn(kComponent, "Locale file {} is not a JSON object of labels.", quotedName(localeFile));
    return;
  }
  // Same layer as the CSF above but added later, so the locale file's text wins where both define
  // a label.
  strings.fromJson(labels, StringLayer::ApplicationFallback, StringProvenance{localeFile, "application"});
}

void mergeGameStrings(Strings& strings, const VirtualFileSystem& vfs, GameEdition edition,
                      std::span<const std::string> profileFiles) {
  bool anyRetail = false;
  for (const char* name : {"ra2.csf", "general.csf"}) {
    // The merge stands left of the || so that it runs even when anyRetail is already true; the
    // other way round, finding ra2.csf would skip general.csf.
    anyRetail = mergeVfsCsf(strings, vfs, name, StringLayer::RetailBase) || anyRetail;
  }
  if (edition == GameEdition::YurisRevenge) {
    for (const char* name : {"ra2md.csf", "generalmd.csf", "stringtable00.csf", "stringtable01.csf"}) {
      anyRetail = mergeVfsCsf(strings, vfs, name, StringLayer::RetailExpansion) || anyRetail;
    }
  }
  // These results are not counted, so a profile table alone does not suppress the warning about
  // retail tables below.
  for (const std::string& name : profileFiles) mergeVfsCsf(strings, vfs, name, StringLayer::Profile);
  for (const BuiltInLabel& fallback : kBuiltInFallbacks) {
    // The test also keeps texts from loadApplicationStrings: they share the fallback layer, and an
    // unconditional setValue, being newer, would outrank them.
    if (!strings.has(fallback.label))
      strings.setValue(fallback.label, fallback.text, StringLayer::ApplicationFallback);
  }
  if (!anyRetail)
    log::warn(kComponent, "No readable retail CSF found in the VFS; using built-in label fallbacks.");
}

}  // namespace veldrun
