// A depth-first walk of a picked folder, each folder in the order its listing
// returns the entries. Links are refused, never followed; entries that are
// neither files nor folders (FIFOs, sockets, devices) are skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace veldrun::shell {

struct WalkedFile {
  std::string fullPath;                 // absolute path, for messages
  std::vector<std::string> names;       // names below the root as on disk (to open it)
  std::vector<std::string> components;  // the same names as UTF-8 text
  uint64_t size = 0;
};

// The texts that differ between the walks of a game folder and a mod folder.
struct WalkTexts {
  std::string_view entryUnreadable;  // "Could not inspect game files: "
  std::string_view linkRefused;      // "Symbolic links are not supported in the game folder: "
};

// Path segments joined with "/".
std::string joinWithSlashes(const std::vector<std::string>& segments);

// Walks the folder at `root` (a canonical path) and hands every regular file
// to `visit`, which may throw to stop the walk. Failures throw ShellError:
// "Could not read " + folder + ": " + error, entryUnreadable + error,
// "Could not inspect " + path + ": " + error, linkRefused + path.
void walkFolder(const std::string& root, const WalkTexts& texts,
                const std::function<void(WalkedFile&&)>& visit);

}  // namespace veldrun::shell
