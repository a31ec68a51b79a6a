/*
 * Chains a counting sink in front of the logger's current one, so nested counters must end in
 * reverse order.
 */
#include "cli/inspect/warning_counter.h"

namespace veldrun::cli {

WarningCounter::WarningCounter() {
  previous_ = Logger::instance().setSink([this](const LogRecord& record) {
    if (record.level >= LogLevel::Warn) ++count_;
    if (previous_) previous_(record);
  });
}

WarningCounter::~WarningCounter() {
  Logger::instance().setSink(std::move(previous_));
}

}  // namespace veldrun::cli
