/*
 * Checks the text, level filter and level names of the log through LogCapture, which records lines
 * while it is in scope. The threshold belongs to one shared Logger, so tests that change it affect
 * later ones.
 */
#include "common/log.h"

#include <gtest/gtest.h>

namespace veldrun {
namespace {

TEST(Log, LinesCarryTheComponentPrefixAndLevel) {
  LogCapture capture;
  log::warn("GameRes", "Missing {} files", 3);
  log::debug("Vfs", "mounted");
  EXPECT_EQ(capture.lines(LogLevel::Warn), (std::vector<std::string>{"[GameRes] Missing 3 files"}));
  EXPECT_EQ(capture.count(LogLevel::Debug), 1u);
  EXPECT_TRUE(capture.contains("[Vfs] mounted"));
}

TEST(Log, ThresholdFiltersAndCaptureRestoresIt) {
  Logger::instance().setThreshold(LogLevel::Warn);
  {
    LogCapture capture;
    Logger::instance().setThreshold(LogLevel::Error);
    log::warn("X", "dropped");
    EXPECT_EQ(capture.records().size(), 0u);
  }
  EXPECT_EQ(Logger::instance().threshold(), LogLevel::Warn);
  // Leaves the shared logger at Info for the tests that follow.
  Logger::instance().setThreshold(LogLevel::Info);
}

TEST(Log, LevelNames) {
  EXPECT_EQ(parseLogLevel("warn"), LogLevel::Warn);
  EXPECT_FALSE(parseLogLevel("loud").has_value());
}

}  // namespace
}  // namespace veldrun
