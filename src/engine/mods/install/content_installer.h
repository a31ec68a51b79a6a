// installContentSource: the transactional installer of picked mod content.
// The source's files are checked, copied into a staging folder that carries
// the import marker, described by ".ra2-content.json", verified byte count by
// byte count, and committed under the target folder's name; nothing ever
// leaves a half-written folder that could be taken for a mod, and an
// installed mod is replaced only when the caller confirms it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/mods/install/mods_store.h"
#include "engine/storage/content_source.h"

namespace veldrun::mods {

struct InstallRequest {
  std::optional<std::string> folderName;  // the folder to install into (its slug)
  // Merged over what the source carries: `name`, `version`, `runtimeProfile`
  // (or `profile`, `profileId`), `baseProfile`, `extensions`.
  nlohmann::json metadata = nlohmann::json::object();
  // Asked before an existing folder is replaced; without an answer of true
  // the installed mod is kept and nothing is installed.
  std::function<bool(const std::string& folder)> confirmReplace;
  // Progress texts ("Importing content... 12 / 80 MB").
  std::function<void(const std::string& text)> progress;
};

struct InstallSummary {
  std::string id;
  std::string name;
  std::string version;
  std::string sourceKind;
  std::string baseProfile;
  std::string runtimeProfile;
  std::vector<std::string> extensions;
  bool replaced = false;
};

// nullopt when the replacement was declined. Throws ContentRefusedError for
// content that cannot be installed, Error for the rest (the fail-closed
// texts when a clean-up itself failed).
std::optional<InstallSummary> installContentSource(ModsStore& store, const ContentSource& source,
                                                   const InstallRequest& request = {});

}  // namespace veldrun::mods
