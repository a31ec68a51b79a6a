// Checking a folder against what an installation expects in it: every file
// present with its size (parts summed, a size of 0 checked too), nothing
// else unless allowed, the metadata agreeing with the expected record, and
// the import marker present or absent as the step requires.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/mods/install/content_metadata.h"

namespace veldrun::mods {

enum class MarkerRule { Required, Absent };

struct ExpectedContent {
  std::string id;
  std::vector<ContentFileRecord> files;  // stored paths and sizes
  nlohmann::ordered_json metadata;       // as written (its importedAt is not compared)
};

// Throws Error with the first disagreement ("Staged content is missing an
// expected path: ..." and the like).
void verifyContentFolder(const std::string& folder, const ExpectedContent& expected, bool allowUnexpected,
                         MarkerRule marker);

// The logical file a stored name is a piece of: "x.part003" -> "x".
std::string logicalFileOf(const std::string& path);

}  // namespace veldrun::mods
