#include "shell/files/folder_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

#include "common/log.h"
#include "common/text.h"
#include "shell/files/no_follow.h"
#include "shell/files/os_error.h"
#include "shell/shell_error.h"

namespace veldrun::shell {

namespace {

std::string nameAsText(const std::string& name) {
  if (text::isValidUtf8(name)) return name;
  return text::codePointsToUtf8(text::utf8ToCodePoints(name));
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

class Walk {
 public:
  Walk(const WalkTexts& texts, const std::function<void(WalkedFile&&)>& visit)
      : texts_(texts), visit_(visit) {}

  void folder(int folderFd, const std::string& folderPath) {
    int listingFd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    DIR* dir = listingFd >= 0 ? ::fdopendir(listingFd) : nullptr;
    if (!dir) {
      std::error_code error = lastOsError();
      if (listingFd >= 0) ::close(listingFd);
      failWithOsError("Could not read " + folderPath + ": ", error);
    }
    std::unique_ptr<DIR, DirCloser> closer(dir);
    while (true) {
      errno = 0;
      const dirent* entry = ::readdir(dir);
      if (!entry) {
        if (errno != 0) failWithOsError(texts_.entryUnreadable, lastOsError());
        return;
      }
      std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      this->entry(folderFd, folderPath, name);
    }
  }

 private:
  void entry(int folderFd, const std::string& folderPath, const std::string& name) {
    std::string fullPath = folderPath + "/" + name;
    struct stat info {};
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      failWithOsError("Could not inspect " + fullPath + ": ", lastOsError());
    }
    if (S_ISLNK(info.st_mode)) throw ShellError(std::string(texts_.linkRefused) + fullPath);
    names_.push_back(name);
    components_.push_back(nameAsText(name));
    if (S_ISDIR(info.st_mode)) {
      std::error_code error;
      UniqueFd child = openFolderAt(folderFd, name, error);
      if (error) failWithOsError("Could not read " + fullPath + ": ", error);
      folder(child.get(), fullPath);
    } else if (S_ISREG(info.st_mode)) {
      visit_(WalkedFile{.fullPath = std::move(fullPath),
                        .names = names_,
                        .components = components_,
                        .size = static_cast<uint64_t>(info.st_size)});
    } else {
      log::warn("Shell", "Skipping {}: it is neither a file nor a folder", fullPath);
    }
    names_.pop_back();
    components_.pop_back();
  }

  const WalkTexts& texts_;
  const std::function<void(WalkedFile&&)>& visit_;
  std::vector<std::string> names_;
  std::vector<std::string> components_;
};

}  // namespace

std::string joinWithSlashes(const std::vector<std::string>& segments) {
  std::string path;
  for (const std::string& segment : segments) {
    if (!path.empty()) path.push_back('/');
    path += segment;
  }
  return path;
}

void walkFolder(const std::string& root, const WalkTexts& texts,
                const std::function<void(WalkedFile&&)>& visit) {
  UniqueFd rootFd = openFolderOrFail(root, "Could not read " + root + ": ");
  Walk(texts, visit).folder(rootFd.get(), root == "/" ? "" : root);
}

}  // namespace veldrun::shell
