// `veldrun inspect` of MIX archives (.mix, and the map archives .mmx, .yro).
#include <fmt/format.h>

#include "cli/inspect/file_inspector.h"
#include "engine/data/mix/mix_file.h"
#include "engine/data/mix/mix_name_table.h"

namespace veldrun::cli {

namespace {

Summary inspectMix(InspectRequest& request) {
  MixFile archive(request.file.stream());
  Summary files = Summary::array();
  for (const MixListingEntry& entry : listMixEntries(archive, MixNameTable::forArchive(archive))) {
    Summary file;
    // Padded to eight hex digits, so an id of 0x1a2b is printed as 0x00001a2b and all ids line up.
    file["id"] = fmt::format("0x{:08x}", entry.id);
    file["offset"] = entry.offset;
    file["size"] = entry.size;
    // A MIX index stores hashed ids, not names, so a name is known only if the name table supplies
    // it; otherwise the key is present with null.
    file["name"] = entry.name ? Summary(*entry.name) : Summary(nullptr);
    files.push_back(std::move(file));
  }
  Summary summary;
  summary["format"] = "mix";
  summary["layout"] = mixLayoutName(archive.layout());
  summary["checksum"] = archive.hasChecksum();
  summary["entries"] = archive.entries().size();
  summary["bodySize"] = archive.bodySize();
  summary["dataStart"] = archive.dataStart();
  // Summary keeps insertion order, so adding the long file list last leaves the archive's own
  // fields at the top of the output.
  summary["files"] = std::move(files);
  return summary;
}

}  // namespace

FileInspector mixInspector() {
  return {"mix", {".mix", ".mmx", ".yro"}, inspectMix};
}

}  // namespace veldrun::cli
