// IdxFile: the index of an audio bank (.idx beside a .bag): per sound its
// place in the bag, sample rate, flags and ADPCM block size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/ordered_map.h"
#include "engine/data/data_stream.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(IdxError, Error, "Invalid IDX file");

enum IdxFlags : uint32_t { kIdxStereo = 1, kIdxPcm = 2, kIdxImaAdpcm = 8 };

struct IdxEntry {
  std::string filename;  // the entry name + ".wav"
  uint32_t offset = 0;
  uint32_t length = 0;
  uint32_t sampleRate = 0;
  uint32_t flags = 0;
  uint32_t chunkSize = 0;

  int channels() const { return flags & kIdxStereo ? 2 : 1; }
};

class IdxFile {
 public:
  // Throws IdxError for a wrong magic or version, or a count the file cannot hold.
  explicit IdxFile(DataStream stream);

  // Keyed by file name, exact case; a later entry of a name replaces the earlier.
  const StringMap<IdxEntry>& entries() const { return entries_; }

 private:
  StringMap<IdxEntry> entries_;
};

// An index for `entries` (names without ".wav", at most 16 bytes each).
std::vector<uint8_t> writeIdxFile(const std::vector<IdxEntry>& entries);

}  // namespace veldrun
