// Packs the demo's files into their MIX archives, innermost first, each with
// a local mix database naming its members, and returns the loose files of the
// installation folder.
#pragma once

#include <string>
#include <vector>

#include "demo/archives/content_file.h"

namespace veldrun::demo {

struct PackedArchive {
  std::string name;
  std::string container;             // empty when loose in the folder
  std::vector<std::string> members;  // in packing order, without the local mix database
  size_t bytes = 0;
};

struct DemoFolder {
  std::vector<ContentFile> files;  // loose in the folder (archive empty)
  std::vector<PackedArchive> archives;
};

// Throws std::logic_error for a file meant for an archive the layout does not
// have, or two files of one name in one archive.
DemoFolder packDemoArchives(ContentFiles files);

}  // namespace veldrun::demo
