// Where the game sits inside a picked folder: the folder holding
// "language.mix", provided "multi.mix" and "ra2.mix" are beside it. The
// files' final paths are their walk paths with that prefix removed.
#pragma once

#include <string>
#include <vector>

namespace veldrun::shell {

inline constexpr const char* kRequiredGameFiles[] = {"language.mix", "multi.mix", "ra2.mix"};

// The folder components of the game root, given every file's walk-path
// components in walk order; empty when the three files do not share a folder.
std::vector<std::string> findGameRootPrefix(const std::vector<std::vector<std::string>>& walkPaths);

// `walkPath` without `prefix` (compared ignoring ASCII case) when it starts
// with it, else the whole walk path.
std::vector<std::string> stripGameRoot(const std::vector<std::string>& walkPath,
                                       const std::vector<std::string>& prefix);

}  // namespace veldrun::shell
