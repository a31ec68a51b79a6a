/*
 * Defines a small error hierarchy and checks that each class reports its own name and default
 * message, carries the message of a causing exception, and can be caught as its parent.
 */
#include "common/error.h"

#include <gtest/gtest.h>

namespace veldrun {
namespace {

VELDRUN_DEFINE_ERROR(ParentError, Error, "parent default");
VELDRUN_DEFINE_ERROR(ChildError, ParentError, "child default");

TEST(Error, NamesDefaultsAndCauses) {
  ChildError child;
  EXPECT_EQ(child.name(), "ChildError");
  EXPECT_STREQ(child.what(), "child default");
  // The pointer keeps the caught exception alive after the catch block ends.
  std::exception_ptr cause;
  try {
    throw std::runtime_error("disk gone");
  } catch (...) {
    cause = std::current_exception();
  }
  ParentError withCause("could not save", cause);
  EXPECT_EQ(withCause.causeMessage(), "disk gone");
  EXPECT_EQ(Error("plain").name(), "Error");
  EXPECT_EQ(Error("plain").causeMessage(), "");
  // A child is caught as its parent.
  EXPECT_THROW(throw ChildError(), ParentError);
}

}  // namespace
}  // namespace veldrun
