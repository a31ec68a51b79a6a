/*
 * Turns an art name into a file name for the current theater and fetches that image. getFilename
 * chooses among theater-specific variants by asking the image source which exist. tryFind and find
 * both rely on it, differing in how they treat a missing image.
 */
#include "engine/data/theater/image_finder.h"

#include "common/text.h"

namespace veldrun {

namespace {

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Names such as GAPOWR and NTCNST follow the new-theater convention even without NewTheater=yes.
bool looksLikeNewTheaterArt(std::string_view name) {
  // Matches upper case only: "GAPOWR" qualifies, "gapowr" needs useNewTheaterArt.
  return name.size() >= 2 && std::string_view("GNCY").find(name[0]) != std::string_view::npos &&
         (name[1] == 'A' || name[1] == 'T');
}

}  // namespace

std::string ImageFinder::getFilename(std::string_view imageName, bool useTheaterExtension,
                                     bool useNewTheaterArt) const {
  std::string file = text::toLowerAscii(imageName) + (useTheaterExtension ? theater_.extension : ".shp");
  if (!useNewTheaterArt && !looksLikeNewTheaterArt(imageName)) return file;
  if (file.size() < 2 || !isAsciiLetter(file[0]) || (file[1] != 'a' && file[1] != 't')) return file;
  // The theater's own letter is tried before the generic "g". With letter "U", GAPOWR tries
  // "gupowr.shp", then "ggpowr.shp".
  for (char letter : {text::asciiLower(theater_.newTheaterChar), 'g'}) {
    std::string candidate = file;
    candidate[1] = letter;
    if (images_.has(candidate)) return candidate;
  }
  // The unchanged name is returned without a presence test, so callers must handle a null image.
  return file;
}

std::shared_ptr<const ShpFile> ImageFinder::tryFind(std::string_view imageName, bool useTheaterExtension,
                                                    bool useNewTheaterArt) const {
  return images_.get(getFilename(imageName, useTheaterExtension, useNewTheaterArt));
}

std::shared_ptr<const ShpFile> ImageFinder::find(std::string_view imageName, bool useTheaterExtension,
                                                 bool useNewTheaterArt) const {
  const std::string file = getFilename(imageName, useTheaterExtension, useNewTheaterArt);
  std::shared_ptr<const ShpFile> shp = images_.get(file);
  if (!shp) {
    throw MissingImageError("No image file found for artName=\"" + std::string(imageName) +
                            "\" (file=" + file + ")");
  }
  return shp;
}

}  // namespace veldrun
