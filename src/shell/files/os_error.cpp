#include "shell/files/os_error.h"

#include "shell/shell_error.h"

namespace veldrun::shell {

namespace {

class ShellFileCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "veldrun-shell-files"; }
  std::string message(int) const override { return "not a regular file"; }
};

}  // namespace

std::error_code notARegularFileError() {
  static const ShellFileCategory category;
  return {1, category};
}

void failWithOsError(std::string_view context, const std::error_code& error) {
  throw ShellError(std::string(context) + error.message());
}

}  // namespace veldrun::shell
