#include "cli/inspect/format_table.h"

namespace veldrun::cli {

const std::vector<FileInspector>& fileInspectors() {
  static const std::vector<FileInspector> inspectors = {};
  return inspectors;
}

const std::vector<FileConverter>& fileConverters() {
  static const std::vector<FileConverter> converters = {};
  return converters;
}

}  // namespace veldrun::cli
