/*
 * Passes log records from any thread to one process-wide sink, stderr unless replaced, and drops
 * those below the threshold. The logger's mutex guards both settings and stays held while the sink
 * runs, so records reach it one at a time. A capture swaps in a sink that stores records under its
 * own mutex and restores the earlier sink and threshold when destroyed, so nested captures must
 * end in reverse order.
 */
#include "common/log.h"

#include <cstdio>

namespace veldrun {

namespace {

void writeToStderr(const LogRecord& record) {
  std::string text = record.line();
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

std::string_view logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warn:
      return "warn";
    case LogLevel::Error:
      return "error";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "info";
}

std::optional<LogLevel> parseLogLevel(std::string_view name) {
  for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warn, LogLevel::Error}) {
    // The match is exact, so "WARN" gives nullopt.
    if (logLevelName(level) == name) return level;
  }
  return std::nullopt;
}

std::string LogRecord::line() const { return "[" + component + "] " + text; }

Logger& Logger::instance() {
  static Logger logger;
  return logger;
}

Logger::Logger() : sink_(writeToStderr) {}

void Logger::setThreshold(LogLevel level) {
  std::lock_guard lock(mutex_);
  threshold_ = level;
}

LogLevel Logger::threshold() const {
  std::lock_guard lock(mutex_);
  return threshold_;
}

bool Logger::enabled(LogLevel level) const { return level >= threshold(); }

LogSink Logger::setSink(LogSink sink) {
  std::lock_guard lock(mutex_);
  LogSink previous = std::move(sink_);
  // An empty function selects stderr, so write always has a sink to call.
  sink_ = sink ? std::move(sink) : LogSink(writeToStderr);
  return previous;
}

void Logger::write(LogLevel level, std::string_view component, std::string text) {
  LogRecord record{level, std::string(component), std::move(text)};
  std::lock_guard lock(mutex_);
  // Checked again under the lock, since write can be called directly and the threshold may have
  // changed after enabled().
  if (level < threshold_) return;
  // A sink must not log or call the logger: mutex_ is held here and is not recursive.
  sink_(record);
}

LogCapture::LogCapture() {
  Logger& logger = Logger::instance();
  previousThreshold_ = logger.threshold();
  logger.setThreshold(LogLevel::Debug);
  previousSink_ = logger.setSink([this](const LogRecord& record) {
    std::lock_guard lock(mutex_);
    records_.push_back(record);
  });
}

LogCapture::~LogCapture() {
  Logger& logger = Logger::instance();
  // Taking the logger's lock waits out a write in progress, so the logger no longer calls into
  // this object afterwards.
  logger.setSink(std::move(previousSink_));
  logger.setThreshold(previousThreshold_);
}

std::vector<LogRecord> LogCapture::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::vector<std::string> LogCapture::lines(std::optional<LogLevel> level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> result;
  for (const LogRecord& record : records_) {
    if (!level || record.level == *level) result.push_back(record.line());
  }
  return result;
}

size_t LogCapture::count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const LogRecord& record : records_) n += record.level == level ? 1 : 0;
  return n;
}

bool LogCapture::contains(std::string_view textFragment) const {
  std::lock_guard lock(mutex_);
  for (const LogRecord& record : records_) {
    // Searches the whole line, so a fragment can also match the bracketed component.
    if (record.line().find(textFragment) != std::string::npos) return true;
  }
  return false;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace veldrun
