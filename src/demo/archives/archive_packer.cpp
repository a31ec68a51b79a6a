/*
 * Groups the files by target archive, then walks the layout once to write each archive. A nested
 * archive goes back into the groups as a member of its container, which the layout lists later. A
 * group still left at the end has no archive to go into and raises an error.
 */
#include "demo/archives/archive_packer.h"

#include <map>
#include <stdexcept>

#include "common/ordered_map.h"
#include "demo/archives/archive_layout.h"
#include "engine/data/mix/mix_writer.h"

namespace veldrun::demo {

DemoFolder packDemoArchives(ContentFiles files) {
  std::map<std::string, std::vector<ContentFile>, std::less<>> byArchive;
  DemoFolder folder;
  for (ContentFile& file : files) {
    if (file.archive.empty()) {
      folder.files.push_back(std::move(file));
    } else {
      byArchive[file.archive].push_back(std::move(file));
    }
  }
  for (const ArchiveSpec& spec : demoArchives()) {
    PackedArchive packed{std::string(spec.name), std::string(spec.container), {}, 0};
    MixWriter writer;
    CaseInsensitiveSet names;
    // An archive without files is still written, just with no members.
    auto members = byArchive.find(spec.name);
    if (members != byArchive.end()) {
      for (const ContentFile& member : members->second) {
        if (!names.insert(member.name)) {
          throw std::logic_error("Two demo files named " + member.name + " in " + packed.name);
        }
        writer.add(member.name, member.bytes);
        packed.members.push_back(member.name);
      }
      // Removing the group marks it as packed; the check after the loop relies on this.
      byArchive.erase(members);
    }
    ContentFile archive{packed.container, packed.name, writer.write({.localMixDatabase = true})};
    packed.bytes = archive.bytes.size();
    if (archive.archive.empty()) {
      folder.files.push_back(std::move(archive));
    } else {
      byArchive[archive.archive].push_back(std::move(archive));
    }
    folder.archives.push_back(std::move(packed));
  }
  if (!byArchive.empty()) throw std::logic_error("No demo archive named " + byArchive.begin()->first);
  return folder;
}

}  // namespace veldrun::demo
