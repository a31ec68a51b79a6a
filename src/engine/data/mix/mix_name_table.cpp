/*
 * Maps ids back to names by hashing known names, then labels an archive's index with them. Since
 * the first name for an id is kept, the order in which forArchive adds its sources is their
 * priority.
 */
#include "engine/data/mix/mix_name_table.h"

#include "engine/data/mix/local_mix_database.h"
#include "engine/data/mix/mix_hash.h"
#include "engine/data/vfs/archive_names.h"

namespace veldrun {

void MixNameTable::add(std::string_view name) {
  // Hashing ignores ASCII case, so "a.shp" after "A.SHP" has the same id and is dropped.
  names_.emplace(hashFilename(name), std::string(name));
}

void MixNameTable::addAll(const std::vector<std::string>& names) {
  for (const std::string& name : names) add(name);
}

// The pointer survives later adds, because unordered_map does not move its elements on a rehash.
const std::string* MixNameTable::find(uint32_t id) const {
  auto it = names_.find(id);
  return it == names_.end() ? nullptr : &it->second;
}

MixNameTable MixNameTable::forArchive(const MixFile& archive) {
  MixNameTable table;
  table.add(kLocalMixDatabaseName);
  if (std::optional<std::vector<std::string>> listed = readLocalMixDatabase(archive)) table.addAll(*listed);
  static const std::vector<std::string> wellKnown = wellKnownGameFileNames();
  table.addAll(wellKnown);
  return table;
}

std::vector<MixListingEntry> listMixEntries(const MixFile& archive, const MixNameTable& names) {
  std::vector<MixListingEntry> listing;
  listing.reserve(archive.entries().size());
  // Duplicate ids each get their own row, with the same name.
  for (const MixEntry& entry : archive.entries()) {
    const std::string* name = names.find(entry.hash);
    listing.push_back({entry.hash, entry.offset, entry.length, name ? std::optional(*name) : std::nullopt});
  }
  return listing;
}

}  // namespace veldrun
