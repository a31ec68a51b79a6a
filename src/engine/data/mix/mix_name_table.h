// Names for MIX ids: an archive stores only the ids of its members, so tools
// that list one put names back from what they know (the archive's local mix
// database, the names the file system looks for, a list from the user).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/data/mix/mix_file.h"

namespace veldrun {

class MixNameTable {
 public:
  // The first name given for an id is kept.
  void add(std::string_view name);
  void addAll(const std::vector<std::string>& names);
  const std::string* find(uint32_t id) const;

  // The names the archive's local mix database lists, plus the names the
  // mount sequence looks for.
  static MixNameTable forArchive(const MixFile& archive);

 private:
  std::unordered_map<uint32_t, std::string> names_;
};

struct MixListingEntry {
  uint32_t id;
  uint32_t offset;
  uint32_t size;
  std::optional<std::string> name;
};

// The index in stored order, named where the table knows the id.
std::vector<MixListingEntry> listMixEntries(const MixFile& archive, const MixNameTable& names);

}  // namespace veldrun
