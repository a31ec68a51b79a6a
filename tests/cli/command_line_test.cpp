/*
 * Runs the built veldrun executable as a child process and checks what a user meets at the shell:
 * exit codes and printed text. The tests share one helper, which takes a ready-made argument
 * string, so each test quotes its own paths. Exit code 0 stands for success, 1 for a command that
 * could not do its work, and 2 for a command line that was not understood.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/process.h"
#include "support/test_paths.h"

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
  for (const char* verb :
       {"import-game", "import-mod", "inspect", "convert", "mix", "demo-content", "status"}) {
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

TEST(CommandLine, InfoChatterOnlyWhenAskedFor) {
  testing::TempDir temp;
  std::filesystem::create_directories(temp / "empty");
  const std::string importEmpty =
      "--data-dir '" + (temp / "data").string() + "' {}import-game '" + (temp / "empty").string() + "'";
  struct Case {
    const char* levelOption;
    bool chatter;
  };
  for (const Case& c : {Case{"", false}, Case{"--log-level info ", true}, Case{"--log-level debug ", true}}) {
    std::string arguments = importEmpty;
    // The marker sits before the verb, where the global options go. An empty levelOption simply
    // removes it, which gives the run at the default level.
    arguments.replace(arguments.find("{}"), 2, c.levelOption);
    testing::ProcessResult run = runVeldrun(arguments);
    EXPECT_EQ(run.exitCode, 1) << c.levelOption;
    EXPECT_NE(run.output.find("contains no readable files"), std::string::npos) << run.output;
    // The error must appear at every level; only this progress line depends on the level, so both
    // sides are compared as booleans.
    EXPECT_EQ(run.output.find("Importing desktop game resources") != std::string::npos, c.chatter)
        << c.levelOption << run.output;
  }
}

TEST(CommandLine, InspectingOrConvertingAMissingFileSaysItDoesNotExist) {
  testing::TempDir temp;
  // A known extension, an unknown one and none at all: the missing file must be reported before
  // the format can matter.
  for (const char* name : {"absent.shp", "absent.unknown", "absent"}) {
    const std::string path = (temp / name).string();
    for (const std::string& arguments : {"inspect '" + path + "'", "convert '" + path + "' -o out.png"}) {
      testing::ProcessResult run = runVeldrun(arguments);
      EXPECT_EQ(run.exitCode, 1) << arguments;
      EXPECT_EQ(run.output, "veldrun: " + path + ": the file does not exist\n") << arguments;
    }
  }
}

}  // namespace
}  // namespace veldrun
