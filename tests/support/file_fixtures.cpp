/*
 * Writes small file trees for tests and reads them back. The file writers create missing parent
 * folders and throw when they fail, so a test does not go on with half a fixture. The tree readers
 * return maps keyed by path relative to the root, so two states can be compared directly, whatever
 * order the system lists them in.
 */
#include "support/file_fixtures.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace veldrun::testing {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, std::string_view content) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // A failed open also leaves the stream in a failed state, so this one check covers opening and
  // writing.
  if (!out) throw std::runtime_error("could not write " + path.string());
}

void writeSparseFile(const fs::path& path, uint64_t size) {
  fs::create_directories(path.parent_path());
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Growing an empty file this way writes no data; the gap reads back as zeros.
  if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0)
    throw std::runtime_error("sparse " + path.string());
  ::close(fd);
}

void writeGameFiles(const fs::path& folder, std::string_view tag) {
  for (const char* name : {"language.mix", "multi.mix", "ra2.mix"})
    writeFile(folder / name, std::string(tag) + name);
}

std::map<std::string, std::string> snapshotTree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  if (!fs::exists(root)) return tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    std::string path = fs::relative(it->path(), root).string();
    // Links are tested first because is_directory follows them and would record a link to a folder
    // as a folder.
    if (it->is_symlink()) {
      tree[path] = "(link)";
    } else if (it->is_directory()) {
      // The slash keeps empty folders visible and distinct from empty files.
      tree[path + "/"] = "";
    } else {
      tree[path] = readTestFile(it->path());
    }
  }
  return tree;
}

std::map<std::string, std::string> readTree(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // is_regular_file follows links, so links to files need the second test to be left out.
    if (entry.is_regular_file() && !entry.is_symlink()) {
      files[fs::relative(entry.path(), root).generic_string()] = readTestFile(entry.path());
    }
  }
  return files;
}

std::vector<std::string> listingOrder(const fs::path& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    // The name is copied because the next readdir call may overwrite the entry.
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

}  // namespace veldrun::testing
