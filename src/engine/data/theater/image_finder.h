// ImageFinder: the SHP file of an object's art in the current theater, with
// the theater extension and the new-theater letter substitution.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/error.h"
#include "engine/data/formats/shp/shp_file.h"
#include "engine/data/theater/theater_settings.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(MissingImageError, Error, "Missing image");

// The decoded SHP files by name (the engine's image cache).
class ImageSource {
 public:
  virtual ~ImageSource() = default;
  virtual bool has(const std::string& name) = 0;
  // Null when missing or unreadable.
  virtual std::shared_ptr<const ShpFile> get(const std::string& name) = 0;
};

// The art keys an image is found by.
struct ImageArt {
  std::string imageName;
  bool theater = false;     // Theater=yes: the theater's extension instead of ".shp"
  bool newTheater = false;  // NewTheater=yes
};

class ImageFinder {
 public:
  ImageFinder(ImageSource& images, const TheaterSettings& theater) : images_(images), theater_(theater) {}

  std::string getFilename(std::string_view imageName, bool useTheaterExtension, bool useNewTheaterArt) const;
  // Throws MissingImageError: No image file found for artName="…" (file=…).
  std::shared_ptr<const ShpFile> find(std::string_view imageName, bool useTheaterExtension,
                                      bool useNewTheaterArt) const;
  std::shared_ptr<const ShpFile> tryFind(std::string_view imageName, bool useTheaterExtension,
                                         bool useNewTheaterArt) const;
  std::shared_ptr<const ShpFile> findByObjectArt(const ImageArt& art) const {
    return find(art.imageName, art.theater, art.newTheater);
  }

 private:
  ImageSource& images_;
  const TheaterSettings& theater_;
};

}  // namespace veldrun
