/*
 * Helpers for the mods command tests that find the JSON result within mixed program output and
 * read back the files of an installed mod.
 */
#include "cli/mods/mods_command_fixture.h"

#include "support/file_fixtures.h"

namespace veldrun::testing {

nlohmann::json ModsCommandTest::lastJson(const Finished& finished) {
  size_t end = finished.output.rfind('}');
  for (size_t start = finished.output.rfind('{', end); start != std::string::npos && end != std::string::npos;
       start = start == 0 ? std::string::npos : finished.output.rfind('{', start - 1)) {
    // Searching backwards, only a brace at a line start may open the result, which skips nested
    // objects.
    if (start > 0 && finished.output[start - 1] != '\n') continue;
    nlohmann::json parsed =
        nlohmann::json::parse(finished.output.substr(start, end - start + 1), nullptr, false);
    if (!parsed.is_discarded()) return parsed;
  }
  ADD_FAILURE() << "no JSON in: " << finished.output;
  return nlohmann::json::object();
}

std::map<std::string, std::string> ModsCommandTest::installedFiles(const std::string& folder) const {
  std::map<std::string, std::string> files = readTree(mods() / folder);
  // Leaves out veldrun's own record, so only the mod's files remain.
  files.erase(".ra2-content.json");
  return files;
}

}  // namespace veldrun::testing
