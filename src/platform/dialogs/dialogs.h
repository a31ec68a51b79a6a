// Native dialogs: folder and file pickers, save, message, ask and confirm.
// The engine and the shell only see this interface; which program draws the
// dialog (zenity, kdialog, an SDL message box, or a test's script) is chosen
// once by makeSystemDialogs().
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veldrun::platform {

struct FileFilter {
  std::string name;                     // "Mod ZIP archives"
  std::vector<std::string> extensions;  // without the dot: "zip"
};

struct OpenOptions {
  bool directory = false;  // pick folders rather than files
  bool multiple = false;
  bool recursive = false;  // accepted for callers that ask; every pick grants its whole folder here
  std::string title;
  std::vector<FileFilter> filters;
};

struct SaveOptions {
  std::string title;
  std::string defaultPath;
  std::vector<FileFilter> filters;
};

enum class MessageKind { Info, Warning, Error };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The picked paths; nullopt when the user cancelled (or no picker exists).
  virtual std::optional<std::vector<std::string>> open(const OpenOptions& options) = 0;
  virtual std::optional<std::string> save(const SaveOptions& options) = 0;
  virtual void message(MessageKind kind, const std::string& title, const std::string& text) = 0;
  // Yes / No.
  virtual bool ask(const std::string& title, const std::string& text) = 0;
  // OK / Cancel.
  virtual bool confirm(const std::string& title, const std::string& text) = 0;
};

}  // namespace veldrun::platform
