#include "cli/inspect/format_table.h"

namespace veldrun::cli {

// Art and sound formats.
FileInspector palInspector();
FileInspector pcxInspector();
FileInspector shpInspector();
FileInspector vxlInspector();
FileInspector hvaInspector();
FileInspector tmpInspector();
FileInspector idxInspector();
FileConverter pcxConverter();
FileConverter shpConverter();
FileConverter tmpConverter();
FileConverter vxlConverter();
FileConverter bagConverter();

const std::vector<FileInspector>& fileInspectors() {
  static const std::vector<FileInspector> inspectors = {
      palInspector(), pcxInspector(), shpInspector(), vxlInspector(),
      hvaInspector(), tmpInspector(), idxInspector(),
  };
  return inspectors;
}

const std::vector<FileConverter>& fileConverters() {
  static const std::vector<FileConverter> converters = {
      pcxConverter(), shpConverter(), tmpConverter(), vxlConverter(), bagConverter(),
  };
  return converters;
}

}  // namespace veldrun::cli
