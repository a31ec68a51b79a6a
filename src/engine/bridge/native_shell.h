// nativeShell: the engine's view of the host it runs in. In this program the
// host is always the desktop shell in the same process: its commands are
// called through the dispatcher and its files read through the schemes.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/bridge/bridge_host.h"
#include "engine/bridge/game_res_seeder.h"
#include "engine/storage/content_source.h"
#include "shell/command_dispatcher.h"

namespace veldrun::bridge {

enum class HostKind { NoShell, DesktopShell, MobileShell };

// The shell's in-process services; absent ones mean "not in the desktop shell".
struct ShellServices {
  const shell::CommandDispatcher* commands = nullptr;
  const shell::SchemeHandler* gameRes = nullptr;
  const shell::SchemeHandler* modRes = nullptr;
};

// The desktop shell when its command bridge is present; mobile shells are not built.
HostKind detectHost(const ShellServices& services);

// What an installed mod answers.
struct InstalledMod {
  std::string id;
  std::string name;
  std::string version;
};
using ModInstaller = std::function<InstalledMod(ContentSource& source)>;
using StatusReporter = std::function<void(const std::string& status)>;

class NativeShell {
 public:
  NativeShell(ShellServices services, BridgeHost& host) : services_(services), host_(host) {}

  bool shellPresent() const { return detectHost(services_) == HostKind::MobileShell; }
  bool desktopShellPresent() const { return detectHost(services_) == HostKind::DesktopShell; }
  bool canPickGameFolderNatively() const { return desktopShellPresent(); }

  // Outside the desktop shell nothing happens.
  SeedResult seedGameResources(RealFileSystemDir& storage);

  // The "Select folder..." import: picker, `import_game_directory`, then a
  // restart so the next start seeds the new import. False when cancelled or
  // failed (the failure is shown in a message box).
  bool pickGameFolderNatively(const StatusReporter& status = {});

  // A folder ("directory") or ZIP archives ("archives") picked and imported by
  // the shell, as a content source whose dispose() deletes the import.
  // nullopt when the picker was cancelled; throws Error on failure.
  std::optional<ContentSource> pickModSource(const std::string& mode, bool multiple = true,
                                             const StatusReporter& status = {});
  // Picks (archives unless `mode` is "directory"), installs and always disposes.
  std::optional<InstalledMod> pickAndInstallMod(const ModInstaller& install, const std::string& mode = "auto",
                                                const StatusReporter& status = {});

 private:
  ContentSource modContentSource(const std::string& kind, const nlohmann::ordered_json& result) const;

  ShellServices services_;
  BridgeHost& host_;
};

}  // namespace veldrun::bridge
