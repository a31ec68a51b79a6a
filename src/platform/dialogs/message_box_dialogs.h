// The fallback when no dialog program is installed: SDL message boxes for
// messages and questions; file pickers are not available and answer
// "cancelled" with a warning.
#pragma once

#include "platform/dialogs/dialogs.h"

namespace veldrun::platform {

class MessageBoxDialogs final : public Dialogs {
 public:
  std::optional<std::vector<std::string>> open(const OpenOptions& options) override;
  std::optional<std::string> save(const SaveOptions& options) override;
  void message(MessageKind kind, const std::string& title, const std::string& text) override;
  bool ask(const std::string& title, const std::string& text) override;
  bool confirm(const std::string& title, const std::string& text) override;
};

}  // namespace veldrun::platform
