// AudioBagFile: an audio bank (.bag with its .idx) mounted as an archive whose
// members are complete WAV files, so sounds are opened by name like any file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/ordered_map.h"
#include "engine/data/formats/audio/idx_file.h"
#include "engine/data/vfs/archive.h"

namespace veldrun {

class AudioBagFile final : public Archive {
 public:
  // Builds every WAV file at once (one copy of the sample data each, no
  // decoding). Throws IdxError for a broken index; bad entries are skipped with a warning.
  static AudioBagFile fromVirtualFile(const VirtualFile& bag, const IdxFile& index);

  std::vector<std::string> getFileList() const;
  bool containsFile(std::string_view name) const override;
  // A file over the WAV at position 0, named as requested; FileNotFoundError when absent.
  VirtualFile openFile(std::string_view name) const override;
  std::optional<std::vector<std::string>> listFiles() const override { return getFileList(); }

 private:
  struct Sound {
    std::string name;
    DataStream wav;
  };
  StringMap<Sound> sounds_;  // canonical key -> sound
};

// Parses the index and builds the bank: the form the virtual file system's
// bank mounting takes (throws IdxError for a broken index).
std::shared_ptr<const Archive> makeAudioBagArchive(VirtualFile bag, VirtualFile idx);

}  // namespace veldrun
