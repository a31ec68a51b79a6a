// The rules content of a mounted installation: files come from the engine
// hub's virtual file system, INI files with their "#include" chains.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/rules/content/content_source.h"
#include "engine/rules/content/include_aware_ini.h"

namespace veldrun {
class Engine;
}

namespace veldrun::rules {

class EngineContentSource : public ContentSource {
 public:
  // The engine's VFS must be set up.
  explicit EngineContentSource(Engine& engine);

  std::optional<IniFile> findIni(std::string_view name) override;
  std::optional<std::vector<uint8_t>> readFile(std::string_view name) override;
  bool fileExists(std::string_view name) override;
  std::vector<KeyAssignment> explainKey(std::string_view file, std::string_view section,
                                        std::string_view key) override;
  const GameProfile& profile() const override;
  std::optional<std::string> modName() const override;

 private:
  Engine& engine_;
  IncludeAwareIni includes_;
};

class RulesContent;

// Match preparation on the hub: the deferred archives mounted and the rules
// content loaded again whenever the content epoch or generation changed.
void prepareMatchContent(Engine& engine, RulesContent& content);

}  // namespace veldrun::rules
