// The INI text parser: lines, sections, entries, list keys and the cleaning of
// names and values. It never fails; lines it cannot read are ignored.
#pragma once

#include <string_view>

namespace veldrun {

class IniFile;

// Adds the sections of `text` to `into`: a header seen again with the same
// spelling continues its section, one differing only in case is merged into
// the first by the section merge rule.
void parseIniText(std::string_view text, IniFile& into);

}  // namespace veldrun
