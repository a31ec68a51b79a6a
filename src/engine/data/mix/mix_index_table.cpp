#include "engine/data/mix/mix_index_table.h"

#include <algorithm>
#include <bit>

namespace veldrun {

namespace {

// Ids are CRC-32 values: their low bits are already well mixed.
size_t slotOf(uint32_t id, size_t mask) {
  return id & mask;
}

// At most this share of slots is used, so probe runs stay short.
constexpr size_t kLoadNumerator = 3, kLoadDenominator = 4;

}  // namespace

void MixIndexTable::reserve(size_t count) {
  size_t wanted = std::bit_ceil(std::max<size_t>(count * kLoadDenominator / kLoadNumerator + 1, 16));
  if (wanted <= slots_.size()) return;
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(wanted, Slot{});
  used_ = 0;
  for (const Slot& slot : old) {
    if (slot.used) insert(slot.entry);
  }
}

void MixIndexTable::insert(const MixEntry& entry) {
  if ((used_ + 1) * kLoadDenominator > slots_.size() * kLoadNumerator) reserve(slots_.size());
  size_t mask = slots_.size() - 1;
  for (size_t i = slotOf(entry.hash, mask);; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (!slot.used || slot.entry.hash == entry.hash) {
      if (!slot.used) ++used_;
      slot = Slot{entry, 1};
      return;
    }
  }
}

const MixEntry* MixIndexTable::find(uint32_t id) const {
  if (slots_.empty()) return nullptr;
  size_t mask = slots_.size() - 1;
  for (size_t i = slotOf(id, mask);; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (!slot.used) return nullptr;
    if (slot.entry.hash == id) return &slot.entry;
  }
}

}  // namespace veldrun
