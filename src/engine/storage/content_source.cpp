/*
 * Reads a whole file into memory by calling its chunk reader until it returns 0.
 */
#include "engine/storage/content_source.h"

#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"

namespace veldrun {

VirtualFile ContentSource::readFile(const std::string& path) const {
  if (!openFile) throw IOError("The content source cannot read " + quotedName(path));
  ContentChunkReader read = openFile(path);
  std::vector<uint8_t> bytes;
  uint8_t chunk[1 << 16];
  // The bytes gathered so far are the next offset, so a chunk shorter than the buffer leaves no
  // gap.
  for (size_t n; (n = read(bytes.size(), chunk)) != 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  return VirtualFile::fromBytes(std::move(bytes), std::string(gamePathLeaf(path)));
}

}  // namespace veldrun
