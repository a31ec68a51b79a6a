#include <gtest/gtest.h>

#include <string>

#include "support/process.h"

namespace veldrun {
namespace {

testing::ProcessResult runVeldrun(const std::string& arguments) {
  return testing::runCommand(std::string(VELDRUN_EXECUTABLE) + " " + arguments);
}

TEST(CommandLine, VersionAndHelp) {
  testing::ProcessResult version = runVeldrun("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "0.1.0-beta.3\n");
  testing::ProcessResult help = runVeldrun("--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* verb : {"import-game", "import-mod", "inspect", "convert", "mix", "demo-content", "status"}) {
    EXPECT_NE(help.output.find(verb), std::string::npos) << verb;
  }
  EXPECT_NE(help.output.find("--data-dir"), std::string::npos);
  EXPECT_NE(help.output.find("--log-level"), std::string::npos);
}

TEST(CommandLine, UnknownVerbOrOptionIsAUsageError) {
  for (const char* arguments : {"frobnicate", "--no-such-option", "--log-level loud"}) {
    testing::ProcessResult run = runVeldrun(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_NE(run.output.find("Usage"), std::string::npos) << arguments;
  }
}

}  // namespace
}  // namespace veldrun
