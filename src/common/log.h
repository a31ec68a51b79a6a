// Logging: every line is "[Component] text" at one of four levels. Sinks are
// swappable so tests can capture what a piece of code reported.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldrun {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

std::string_view logLevelName(LogLevel level);
std::optional<LogLevel> parseLogLevel(std::string_view name);

struct LogRecord {
  LogLevel level;
  std::string component;
  std::string text;

  // "[Component] text", the form every sink writes.
  std::string line() const;
};

using LogSink = std::function<void(const LogRecord&)>;

class Logger {
 public:
  static Logger& instance();

  void setThreshold(LogLevel level);
  LogLevel threshold() const;
  bool enabled(LogLevel level) const;

  // Replaces the sink; returns the previous one so a scope can restore it.
  LogSink setSink(LogSink sink);

  void write(LogLevel level, std::string_view component, std::string text);

 private:
  Logger();
  mutable std::mutex mutex_;
  LogLevel threshold_ = LogLevel::Info;
  LogSink sink_;
};

namespace log {

template <typename... Args>
void at(LogLevel level, std::string_view component, fmt::format_string<Args...> format, Args&&... args) {
  Logger& logger = Logger::instance();
  if (!logger.enabled(level)) return;
  logger.write(level, component, fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void debug(std::string_view component, fmt::format_string<Args...> format, Args&&... args) {
  at(LogLevel::Debug, component, format, std::forward<Args>(args)...);
}
template <typename... Args>
void info(std::string_view component, fmt::format_string<Args...> format, Args&&... args) {
  at(LogLevel::Info, component, format, std::forward<Args>(args)...);
}
template <typename... Args>
void warn(std::string_view component, fmt::format_string<Args...> format, Args&&... args) {
  at(LogLevel::Warn, component, format, std::forward<Args>(args)...);
}
template <typename... Args>
void error(std::string_view component, fmt::format_string<Args...> format, Args&&... args) {
  at(LogLevel::Error, component, format, std::forward<Args>(args)...);
}

}  // namespace log

// Collects every record written while it lives (all levels, whatever the
// threshold), then puts the previous sink and threshold back.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogRecord> records() const;
  std::vector<std::string> lines(std::optional<LogLevel> level = std::nullopt) const;
  size_t count(LogLevel level) const;
  bool contains(std::string_view textFragment) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
  LogSink previousSink_;
  LogLevel previousThreshold_;
};

}  // namespace veldrun
