// What the bridge needs from the application around it: preferences and
// session values, the restart of start-up, native pickers, and the status
// overlay and message box. The application implements it; tests fake it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldrun::bridge {

class BridgeHost {
 public:
  virtual ~BridgeHost() = default;

  virtual void setPreference(std::string_view key, std::string_view value) = 0;
  virtual void removePreference(std::string_view key) = 0;
  // Values that live as long as the process (they survive a restart of start-up).
  virtual bool sessionFlag(std::string_view key) const = 0;
  virtual void setSessionFlag(std::string_view key) = 0;
  // Forgets the stored content selection (edition or mod).
  virtual void clearContentSelection() = 0;
  // Asks for an in-process restart of start-up; start-up does not go on after it.
  virtual void requestRestart() = 0;

  virtual std::optional<std::filesystem::path> pickFolder(const std::string& title) = 0;
  virtual std::vector<std::filesystem::path> pickFiles(const std::string& title,
                                                       const std::string& filterName,
                                                       const std::vector<std::string>& extensions,
                                                       bool multiple) = 0;

  // A full-page status text; nullopt hides it.
  virtual void showOverlay(std::optional<std::string> text) = 0;
  virtual void alert(const std::string& message) = 0;
};

}  // namespace veldrun::bridge
