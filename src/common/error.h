// The base of every error the engine raises: a class name callers can tell
// apart, a message, and optionally the lower-level error that caused it.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace veldrun {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message, std::exception_ptr cause = nullptr)
      : Error("Error", message, std::move(cause)) {}

  const std::string& name() const noexcept { return name_; }
  const std::exception_ptr& cause() const noexcept { return cause_; }
  // The message of the cause, or "" when there is none.
  std::string causeMessage() const;

 protected:
  Error(std::string name, const std::string& message, std::exception_ptr cause)
      : std::runtime_error(message), name_(std::move(name)), cause_(std::move(cause)) {}

 private:
  std::string name_;
  std::exception_ptr cause_;
};

// Declares `class Name : public Base` whose name() is "Name" and whose
// message defaults to `defaultMessage`.
#define VELDRUN_DEFINE_ERROR(Name, Base, defaultMessage)                                      \
  class Name : public Base {                                                                  \
   public:                                                                                    \
    explicit Name(const std::string& message = defaultMessage, std::exception_ptr cause = {}) \
        : Base(#Name, message, std::move(cause)) {}                                           \
                                                                                              \
   protected:                                                                                 \
    Name(std::string name, const std::string& message, std::exception_ptr cause)              \
        : Base(std::move(name), message, std::move(cause)) {}                                 \
  }

}  // namespace veldrun
