// The window opens with its title, size and GL 3.3 core context and closes
// cleanly. It runs in a child process on an X display (under xvfb-run when
// none is set), so the GL driver's own allocations at exit stay out of this
// program's leak check.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/run_program.h"
#include "platform/window.h"
#include "support/test_paths.h"

namespace veldrun::platform {
namespace {

constexpr const char* kChildMarker = "VELDRUN_WINDOW_TEST_CHILD";

bool inChild() {
  return std::getenv(kChildMarker) != nullptr;
}

// argv prefix that gives a display, or empty when there is none to be had.
std::vector<std::string> displayPrefix() {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return {"env"};
  if (programExists("xvfb-run")) return {"xvfb-run", "-a", "env"};
  return {};
}

ProgramResult runWithDisplay(std::vector<std::string> command) {
  std::vector<std::string> argv = displayPrefix();
  std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  argv.push_back(std::string(kChildMarker) + "=1");
  argv.push_back("ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") + "detect_leaks=0");
  argv.insert(argv.end(), command.begin(), command.end());
  return runProgram(argv);
}

TEST(Window, OpensOnADisplayAndClosesCleanly) {
  if (inChild()) GTEST_SKIP() << "the launcher runs in the parent";
  if (displayPrefix().empty()) GTEST_SKIP() << "no X display and no xvfb-run";
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  ProgramResult child = runWithDisplay({self, "--gtest_filter=WindowOnDisplay.*"});
  EXPECT_EQ(child.exitCode, 0) << child.output;
  EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << child.output;

  veldrun::testing::TempDir data;
  ProgramResult program =
      runWithDisplay({VELDRUN_EXECUTABLE, "--data-dir", data.path().string(), "--quit-after-frames", "3"});
  EXPECT_EQ(program.exitCode, 0) << program.output;
}

TEST(Window, StartsWithoutAnAudioDeviceAndRecordsItsSoundOnRequest) {
  if (inChild()) GTEST_SKIP() << "the launcher runs in the parent";
  if (displayPrefix().empty()) GTEST_SKIP() << "no X display and no xvfb-run";
  veldrun::testing::TempDir data;
  // Through a shell that joins the log (stderr) to what is read.
  ProgramResult silent =
      runWithDisplay({"SDL_AUDIODRIVER=no-such-driver", "sh", "-c", "\"$0\" \"$@\" 2>&1", VELDRUN_EXECUTABLE,
                      "--data-dir", data.path().string(), "--quit-after-frames", "3"});
  EXPECT_EQ(silent.exitCode, 0) << silent.output;
  EXPECT_NE(silent.output.find("the program goes on silently"), std::string::npos) << silent.output;

  const std::filesystem::path wav = data / "window.wav";
  ProgramResult recorded =
      runWithDisplay({"SDL_AUDIODRIVER=no-such-driver", VELDRUN_EXECUTABLE, "--data-dir",
                      data.path().string(), "--quit-after-frames", "3", "--audio-out", wav.string()});
  EXPECT_EQ(recorded.exitCode, 0) << recorded.output;
  // A 44-byte header, then a sixtieth of a second of 44.1 kHz 16-bit stereo per frame.
  EXPECT_EQ(std::filesystem::file_size(wav), 44u + 3 * 735 * 4);
}

TEST(WindowOnDisplay, HasTheTitleSizesAndContextAsked) {
  if (!inChild()) GTEST_SKIP() << "runs on a display, started by Window.OpensOnADisplayAndClosesCleanly";
  {
    Window window;
    EXPECT_EQ(window.label(), "main");
    EXPECT_EQ(window.title(), "Veldrun");
    EXPECT_EQ(window.size(), (WindowSize{1280, 720}));
    EXPECT_EQ(window.minimumSize(), (WindowSize{960, 540}));
    GlContextInfo context = window.context();
    EXPECT_TRUE(context.major > 3 || (context.major == 3 && context.minor >= 3))
        << context.major << "." << context.minor;
    EXPECT_TRUE(context.core) << context.renderer;
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_TRUE(window.pumpEvents());
      window.present();
    }
  }
  // A second window after the first closed: nothing of the first is left over.
  Window again;
  EXPECT_EQ(again.title(), "Veldrun");
}

}  // namespace
}  // namespace veldrun::platform
