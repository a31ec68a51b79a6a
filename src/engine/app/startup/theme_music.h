// The music folder from seeded theme archives: the desktop shell's seeding
// copies theme archives as they are; only the engine's own importer turns
// their tracks into the music folder's MP3s.
#pragma once

namespace veldrun {
class RealFileSystemDir;
}

namespace veldrun::app {

// Converts the tracks (named by each theme archive's local mix database)
// that the storage's music folder lacks. Music is optional: a track that
// cannot be converted only warns.
void convertThemeMusic(RealFileSystemDir& storage);

}  // namespace veldrun::app
