#include "shell/files/tree_copy.h"

#include "shell/files/os_error.h"

namespace veldrun::shell {

namespace {

std::span<const std::string> folderPart(const std::vector<std::string>& path) {
  return std::span(path).first(path.size() - 1);
}

}  // namespace

TreeCopier::TreeCopier(const std::string& sourceRoot, const std::string& targetRoot,
                       std::string folderFailure)
    : folderFailure_(std::move(folderFailure)),
      sources_(openFolderOrFail(sourceRoot, "Could not read " + sourceRoot + ": ")),
      targets_(openFolderOrFail(targetRoot, folderFailure_)) {}

void TreeCopier::copy(const std::vector<std::string>& sourceNames,
                      const std::vector<std::string>& targetSegments, uint64_t size,
                      const std::string& context) {
  std::error_code error;
  int targetFolder = targets_.open(folderPart(targetSegments), error);
  if (error) failWithOsError(folderFailure_, error);
  int sourceFolder = sources_.openExisting(folderPart(sourceNames), error);
  if (error) failWithOsError(context, error);
  UniqueFd from = openFileAt(sourceFolder, sourceNames.back(), error);
  if (error) failWithOsError(context, error);
  UniqueFd to = createNewFileAt(targetFolder, targetSegments.back(), error);
  if (error) failWithOsError(context, error);
  copyFileExactly(from.get(), to.get(), size, context);
}

}  // namespace veldrun::shell
