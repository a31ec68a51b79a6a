// A minimal RAR 5 writer for tests: stored files, and entries that are
// links to other entries (RAR 5 keeps both kinds of link as a redirection
// record), which no ZIP or 7z archive can express.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace veldrun::testing {

struct Rar5Entry {
  enum class Kind { File, HardLink, SymbolicLink } kind = Kind::File;
  std::string name;
  std::string data;    // files only
  std::string target;  // links only
};

void writeRar5(const std::filesystem::path& path, const std::vector<Rar5Entry>& entries);

}  // namespace veldrun::testing
