// The bridge's view of a start: preferences in the preferences file, session
// values that outlive an in-process restart, the content choice, and the
// pickers and messages of the window when there is one.
#pragma once

#include "common/ordered_map.h"
#include "engine/app/prefs/local_prefs.h"
#include "engine/app/startup/startup_ui.h"
#include "engine/bridge/bridge_host.h"

namespace veldrun::app {

// Values that live as long as the process.
using SessionValues = CaseInsensitiveSet;

class StartupHost final : public bridge::BridgeHost {
 public:
  // `ui` may be null (no window).
  StartupHost(LocalPrefs& prefs, SessionValues& session, StartupUi* ui)
      : prefs_(prefs), session_(session), ui_(ui) {}

  void setPreference(std::string_view key, std::string_view value) override { prefs_.set(key, value); }
  void removePreference(std::string_view key) override { prefs_.remove(key); }
  bool sessionFlag(std::string_view key) const override { return session_.contains(key); }
  void setSessionFlag(std::string_view key) override { session_.insert(std::string(key)); }
  void clearContentSelection() override;
  // The start reads storage right after seeding it, so a restart is not
  // needed; it is only remembered.
  void requestRestart() override { restartRequested_ = true; }
  bool restartRequested() const { return restartRequested_; }

  std::optional<std::filesystem::path> pickFolder(const std::string& title) override;
  // Archives are picked only by the mod screens, which a start does not show.
  std::vector<std::filesystem::path> pickFiles(const std::string&, const std::string&,
                                               const std::vector<std::string>&, bool) override {
    return {};
  }
  void showOverlay(std::optional<std::string> text) override;
  void alert(const std::string& message) override;

 private:
  LocalPrefs& prefs_;
  SessionValues& session_;
  StartupUi* ui_;
  bool restartRequested_ = false;
};

}  // namespace veldrun::app
