/*
 * Fills the storage's music folder with MP3s made from the WAV tracks of its theme archives,
 * skipping those already there, so a later call does only what is left.
 */
#include "engine/app/startup/theme_music.h"

#include "common/log.h"
#include "common/text.h"
#include "engine/data/mix/mix_file.h"
#include "engine/storage/game_res_importer.h"
#include "engine/storage/real_file_system_dir.h"
#include "engine/storage/theme_converter.h"
#include "engine/storage/theme_tracks.h"

namespace veldrun::app {

namespace {

constexpr const char* kMusicFolder = "music";

}  // namespace

void convertThemeMusic(RealFileSystemDir& storage) {
  for (const std::string& name : storage.getRawFiles()) {
    if (!GameResImporter::isThemeArchive(text::toLowerAscii(name))) continue;
    const MixFile theme(storage.getRawFile(name).stream());
    // Fetched only once a theme archive is found, so a storage without one gets no music folder.
    RealFileSystemDir music = storage.getOrCreateDirectory(kMusicFolder);
    for (const std::string& track : themeTrackNames(theme, {})) {
      if (!text::endsWithIgnoreCase(track, ".wav") || !theme.containsFile(track)) continue;
      const std::string mp3 = musicFileNameOf(track);
      if (music.containsFile(mp3)) continue;
      log::info("Content", "Converting the theme {} of {} to {}/{}", track, name, kMusicFolder, mp3);
      // Caught for each track, so one bad track does not cost the others; an exception of another
      // type ends the whole call.
      try {
        music.writeFile(VirtualFile::fromBytes(convertWavToMp3(theme.openFile(track).getBytes()), mp3));
      } catch (const MediaConversionError& e) {
        log::warn("Content", "Could not convert the theme {}: {}", track, e.what());
      }
    }
  }
}

}  // namespace veldrun::app
