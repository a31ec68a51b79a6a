// `inspect` for INI files (and the INI-formatted map lists).
#include "cli/inspect/data_format_inspectors.h"
#include "cli/inspect/warning_counter.h"
#include "engine/data/formats/ini/ini_file.h"

namespace veldrun::cli {

FileInspector iniInspector() {
  return {"ini", {".ini", ".pkt"}, [](InspectRequest& request) {
            // Has to exist before the parse below, or the warnings it raises would be missed.
            WarningCounter warnings;
            IniFile ini = IniFile::fromVirtualFile(request.file);
            size_t keys = 0;
            // Adds up the entries of each section, so two sections of 3 and 5 entries report 8
            // keys; an empty section adds nothing.
            for (const IniSection* section : ini.getOrderedSections()) keys += section->entries().size();
            return Summary{{"format", "ini"},
                           {"sections", ini.sections().size()},
                           {"keys", keys},
                           {"warnings", warnings.count()}};
          }};
}

}  // namespace veldrun::cli
