/*
 * Writes and reads whole files in binary mode, so bytes pass through unchanged.
 */
#include "support/test_files.h"

#include <fstream>
#include <iterator>

namespace veldrun::testing {

void writeTestFile(const std::filesystem::path& path, std::string_view bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the file can be read back once
  // the function returns. Existing content is replaced.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readTestFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace veldrun::testing
