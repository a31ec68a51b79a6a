/*
 * Builds finished WAV streams from the entries of an index and serves them by canonical name. The
 * building is done up front; lookups turn the requested name into a key with tryCanonicalGameKey
 * as well, so both sides must keep using the same rule. Opened files are views onto the stored
 * streams.
 */
#include "engine/data/formats/audio/audio_bag_file.h"

#include "common/log.h"
#include "engine/data/formats/audio/bag_sounds.h"
#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"

namespace veldrun {

AudioBagFile AudioBagFile::fromVirtualFile(const VirtualFile& bag, const IdxFile& index) {
  AudioBagFile archive;
  const std::span<const uint8_t> bytes = bag.getBytes();
  for (const auto& [name, entry] : index.entries()) {
    std::optional<std::string> key = tryCanonicalGameKey(name);
    if (!key) {
      log::warn("AudioBagFile",
                "AudioBagFile: Entry name \"{}\" in \"{}\" is not a valid file name; skipped.", name,
                bag.filename());
      continue;
    }
    std::optional<DataStream> wav = buildBagWav(bytes, entry);
    // Names the index holds apart may share a canonical key; the later one then wins. The index's
    // own spelling stays in Sound for listing.
    if (wav) archive.sounds_.insertOrAssign(std::move(*key), Sound{name, std::move(*wav)});
  }
  return archive;
}

std::vector<std::string> AudioBagFile::getFileList() const {
  std::vector<std::string> names;
  names.reserve(sounds_.size());
  for (const auto& [key, sound] : sounds_) names.push_back(sound.name);
  return names;
}

bool AudioBagFile::containsFile(std::string_view name) const {
  std::optional<std::string> key = tryCanonicalGameKey(name);
  return key && sounds_.contains(*key);
}

VirtualFile AudioBagFile::openFile(std::string_view name) const {
  std::optional<std::string> key = tryCanonicalGameKey(name);
  // A name without a canonical key is treated as absent.
  const Sound* sound = key ? sounds_.find(*key) : nullptr;
  if (!sound) throw FileNotFoundError("File \"" + std::string(name) + "\" not found in AudioBagFile");
  // The view has its own cursor, so two openings of one sound do not disturb each other.
  DataStream wav = DataStream::viewOf(sound->wav);
  wav.setDynamicSize(false);
  return VirtualFile(std::move(wav), std::string(name));
}

std::shared_ptr<const Archive> makeAudioBagArchive(VirtualFile bag, VirtualFile idx) {
  return std::make_shared<const AudioBagFile>(AudioBagFile::fromVirtualFile(bag, IdxFile(idx.stream())));
}

}  // namespace veldrun
