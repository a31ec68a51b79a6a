// The id -> entry lookup of a MIX index: open addressing over one flat array
// of whole entries, so a lookup costs one cache line. Archives of thousands of
// members are probed for every file the engine opens, and node-based maps
// spend that time in cache misses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace veldrun {

struct MixEntry {
  uint32_t hash = 0;
  uint32_t offset = 0;  // from the start of the data area
  uint32_t length = 0;
};

class MixIndexTable {
 public:
  void reserve(size_t count);
  // An id already present takes the new entry (the later entry of the index wins).
  void insert(const MixEntry& entry);
  const MixEntry* find(uint32_t id) const;

 private:
  struct Slot {
    MixEntry entry;
    uint32_t used = 0;
  };
  std::vector<Slot> slots_;
  size_t used_ = 0;
};

}  // namespace veldrun
