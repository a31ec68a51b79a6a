// The "local mix database.dat" member that community tools add to a MIX so
// its member names can be shown: a signature, a small header and a list of
// NUL-terminated names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/mix/mix_file.h"

namespace veldrun {

inline constexpr const char* kLocalMixDatabaseName = "local mix database.dat";

// The names listed in the archive's local mix database, or nullopt when it
// has none or it cannot be read (a malformed one only warns).
std::optional<std::vector<std::string>> readLocalMixDatabase(const MixFile& archive);

std::vector<uint8_t> writeLocalMixDatabase(const std::vector<std::string>& names);

}  // namespace veldrun
