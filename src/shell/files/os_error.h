// Operating-system errors as the shell reports them: a context text, ": " and
// the system's own message.
#pragma once

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

namespace veldrun::shell {

// The error of the last failed system call.
inline std::error_code lastOsError() {
  return {errno, std::system_category()};
}

// An entry that had to be a regular file was something else.
std::error_code notARegularFileError();

// Throws ShellError(context + error.message()).
[[noreturn]] void failWithOsError(std::string_view context, const std::error_code& error);

}  // namespace veldrun::shell
