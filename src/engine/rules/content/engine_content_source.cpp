/*
 * Answers content queries from a mounted engine: raw files and existence checks go to its virtual
 * file system, while INI loading and key explanations go through one include-aware loader kept for
 * the life of the source. The engine is held by reference and must outlive it.
 */
#include "engine/rules/content/engine_content_source.h"

#include "engine/data/vfs/engine.h"
#include "engine/rules/content/rules_content.h"

namespace veldrun::rules {

EngineContentSource::EngineContentSource(Engine& engine) : engine_(engine), includes_(engine.vfs()) {}

std::optional<IniFile> EngineContentSource::findIni(std::string_view name) {
  return includes_.load(name);
}

std::optional<std::vector<uint8_t>> EngineContentSource::readFile(std::string_view name) {
  std::optional<VirtualFileSystem::Found> found = engine_.vfs().findFile(name);
  if (!found) return std::nullopt;
  std::span<const uint8_t> bytes = found->file.getBytes();
  // Copies the bytes, so the result does not depend on the found file, which ends with this call.
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool EngineContentSource::fileExists(std::string_view name) {
  return engine_.vfs().fileExists(name);
}

std::vector<KeyAssignment> EngineContentSource::explainKey(std::string_view file, std::string_view section,
                                                           std::string_view key) {
  return includes_.explain(file, section, key);
}

const GameProfile& EngineContentSource::profile() const {
  return engine_.profile();
}

std::optional<std::string> EngineContentSource::modName() const {
  return engine_.activeMod();
}

void prepareMatchContent(Engine& engine, RulesContent& content) {
  // The source is local to the callback, so loadRules has to take what it needs before returning;
  // RulesContent keeps no reference to it.
  engine.prepareMatchContent([&content](Engine& prepared) {
    EngineContentSource source(prepared);
    content.loadRules(source);
  });
}

}  // namespace veldrun::rules
