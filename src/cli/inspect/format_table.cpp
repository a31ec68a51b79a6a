#include "cli/inspect/format_table.h"

namespace veldrun::cli {

FileInspector mixInspector();

const std::vector<FileInspector>& fileInspectors() {
  static const std::vector<FileInspector> inspectors = {mixInspector()};
  return inspectors;
}

const std::vector<FileConverter>& fileConverters() {
  static const std::vector<FileConverter> converters = {};
  return converters;
}

}  // namespace veldrun::cli
