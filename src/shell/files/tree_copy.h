// Copying walked files from a picked folder into a tree being built (a
// staging folder), never following a link on either side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/files/no_follow.h"

namespace veldrun::shell {

class TreeCopier {
 public:
  // Opens both roots. Failures throw ShellError: "Could not read " + source +
  // ": " + error, or `folderFailure` + error for the target.
  TreeCopier(const std::string& sourceRoot, const std::string& targetRoot, std::string folderFailure);

  // Copies the file at `sourceNames` to `targetSegments`, creating its
  // folders (failing with folderFailure + error); copy failures throw
  // ShellError(context + reason).
  void copy(const std::vector<std::string>& sourceNames, const std::vector<std::string>& targetSegments,
            uint64_t size, const std::string& context);

 private:
  std::string folderFailure_;
  FolderMaker sources_;
  FolderMaker targets_;
};

}  // namespace veldrun::shell
