// `inspect` for CSF string tables.
#include "cli/inspect/data_format_inspectors.h"
#include "cli/inspect/warning_counter.h"
#include "engine/data/formats/csf/csf_file.h"

namespace veldrun::cli {

FileInspector csfInspector() {
  return {"csf", {".csf"}, [](InspectRequest& request) {
            // Created before the file is parsed, so that warnings raised during parsing are
            // counted.
            WarningCounter warnings;
            CsfFile csf(request.file);
            Summary summary{{"format", "csf"},
                            {"version", csf.version},
                            {"language", static_cast<int>(csf.language)},
                            {"labels", csf.data.size()},
                            {"values", csf.valueCount}};
            // The key is written even when the language has no ISO locale; a default-constructed
            // Summary is JSON null, so readers can rely on finding it.
            summary["locale"] = csf.getIsoLocale() ? Summary(std::string(*csf.getIsoLocale())) : Summary();
            summary["warnings"] = warnings.count();
            return summary;
          }};
}

}  // namespace veldrun::cli
