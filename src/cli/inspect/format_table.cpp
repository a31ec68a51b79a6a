/*
 * Builds the two format tables that lookups by extension search, each on its first use.
 */
#include "cli/inspect/format_table.h"

#include "cli/inspect/art_format_inspectors.h"
#include "cli/inspect/data_format_inspectors.h"

namespace veldrun::cli {

// Neither included inspector header declares these two, so their signatures here must match the
// definitions.
FileInspector mixInspector();
FileInspector wavInspector();

const std::vector<FileInspector>& fileInspectors() {
  // Built once and kept until exit, so pointers to its entries stay valid.
  static const std::vector<FileInspector> inspectors = {
      mixInspector(), iniInspector(), csfInspector(), mapInspector(), palInspector(), pcxInspector(),
      shpInspector(), vxlInspector(), hvaInspector(), tmpInspector(), idxInspector(), wavInspector(),
  };
  return inspectors;
}

const std::vector<FileConverter>& fileConverters() {
  static const std::vector<FileConverter> converters = {
      mapPreviewConverter(), pcxConverter(), shpConverter(), tmpConverter(), vxlConverter(), bagConverter(),
  };
  return converters;
}

}  // namespace veldrun::cli
