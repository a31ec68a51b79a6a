/*
 * Finds the folder prefix shared by the required files and cuts it from walk paths, comparing
 * names without regard to ASCII case.
 */
#include "shell/game_import/game_root.h"

#include <algorithm>
#include <optional>

#include "common/text.h"

namespace veldrun::shell {

namespace {

using Components = std::vector<std::string>;

// The first match in walk order decides. A file at the top gives an empty list, which differs from
// nullopt for a file not found.
std::optional<Components> parentOfFirst(const std::vector<Components>& walkPaths, const char* fileName) {
  for (const Components& path : walkPaths) {
    if (!path.empty() && text::equalsIgnoreCase(path.back(), fileName))
      return Components(path.begin(), path.end() - 1);
  }
  return std::nullopt;
}

bool sameName(const std::string& a, const std::string& b) {
  return text::equalsIgnoreCase(a, b);
}

bool sameComponents(const Components& a, const Components& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameName);
}

}  // namespace

// Paths Games/RA2/language.mix, games/ra2/multi.mix and Games/RA2/ra2.mix give {Games, RA2}, in
// the spelling of the first.
std::vector<std::string> findGameRootPrefix(const std::vector<Components>& walkPaths) {
  std::optional<Components> candidate = parentOfFirst(walkPaths, kRequiredGameFiles[0]);
  if (!candidate) return {};
  for (const char* other : {kRequiredGameFiles[1], kRequiredGameFiles[2]}) {
    std::optional<Components> parent = parentOfFirst(walkPaths, other);
    if (!parent || !sameComponents(*parent, *candidate)) return {};
  }
  return *candidate;
}

std::vector<std::string> stripGameRoot(const Components& walkPath, const Components& prefix) {
  // The size test comes first because this form of std::equal would read past the end of a shorter
  // walk path.
  bool underRoot = walkPath.size() >= prefix.size() &&
                   std::equal(prefix.begin(), prefix.end(), walkPath.begin(), sameName);
  return underRoot ? Components(walkPath.begin() + static_cast<ptrdiff_t>(prefix.size()), walkPath.end())
                   : walkPath;
}

}  // namespace veldrun::shell
