/*
 * Resolves the dump folder from the environment, treating an empty variable as unset, and hands
 * RGB images to the PNG writer with three channels per pixel.
 */
#include "art_dump.h"

#include <cstdlib>

#include "engine/data/formats/png_writer.h"

namespace veldrun::demo::testing {

std::optional<std::filesystem::path> artDumpDir() {
  const char* dir = std::getenv("VELDRUN_ART_DUMP_DIR");
  if (dir == nullptr || *dir == '\0') return std::nullopt;
  std::filesystem::create_directories(dir);
  return std::filesystem::path(dir);
}

void writePreview(const std::filesystem::path& path, const RgbImage& image) {
  writePng(path, image.pixels, image.width, image.height, 3);
}

}  // namespace veldrun::demo::testing
