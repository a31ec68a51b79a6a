// A bridge host for tests: remembers what the bridge asked of it.
#pragma once

#include <map>
#include <set>

#include "engine/bridge/bridge_host.h"

namespace veldrun::testing {

// Stores each call in public fields and answers the pickers from fields the test sets beforehand.
// Nothing is shown, restarted or asked of a user.
class FakeHost final : public bridge::BridgeHost {
 public:
  std::map<std::string, std::string, std::less<>> preferences;
  std::set<std::string, std::less<>> sessionFlags;
  int restarts = 0;
  int contentSelectionsCleared = 0;
  // Left empty, it acts as a picker the user cancelled.
  std::optional<std::filesystem::path> folderToPick;
  std::vector<std::filesystem::path> filesToPick;
  std::vector<std::string> alerts;
  // Keeps each overlay call in order. An empty entry is a call without text, so a test can look at
  // the last entry to see that the overlay was taken down.
  std::vector<std::optional<std::string>> overlays;

  void setPreference(std::string_view key, std::string_view value) override {
    preferences[std::string(key)] = std::string(value);
  }
  // Removing a key that was never set does nothing.
  void removePreference(std::string_view key) override { preferences.erase(std::string(key)); }
  bool sessionFlag(std::string_view key) const override { return sessionFlags.contains(key); }
  void setSessionFlag(std::string_view key) override { sessionFlags.insert(std::string(key)); }
  void clearContentSelection() override { ++contentSelectionsCleared; }
  void requestRestart() override { ++restarts; }
  // The arguments are ignored, so each pick gives the same folder until the test changes the
  // field.
  std::optional<std::filesystem::path> pickFolder(const std::string&) override { return folderToPick; }
  std::vector<std::filesystem::path> pickFiles(const std::string&, const std::string&,
                                               const std::vector<std::string>&, bool) override {
    return filesToPick;
  }
  void showOverlay(std::optional<std::string> text) override { overlays.push_back(std::move(text)); }
  void alert(const std::string& message) override { alerts.push_back(message); }
};

}  // namespace veldrun::testing
