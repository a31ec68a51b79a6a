/*
 * Reads a stored cause's message by rethrowing it, since an exception_ptr cannot be inspected
 * directly.
 */
#include "common/error.h"

namespace veldrun {

std::string Error::causeMessage() const {
  if (!cause_) return "";
  try {
    std::rethrow_exception(cause_);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace veldrun
