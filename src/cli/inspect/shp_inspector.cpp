// `veldrun inspect` and `convert` of SHP sprites: one frame, or every frame in a sheet.
#include <cmath>

#include "cli/inspect/art_converter_support.h"
#include "cli/inspect/art_format_inspectors.h"
#include "engine/data/formats/shp/image_utils.h"

namespace veldrun::cli {

FileInspector shpInspector() {
  return {"shp", {".shp"}, [](InspectRequest& request) {
            ShpFile shp = ShpFile::fromVirtualFile(request.file);
            int nonEmpty = 0;
            // hasData() adds 1 or 0, so frames without pixels still count in frames but not in
            // nonEmptyFrames.
            for (const ShpImage& image : shp.images()) nonEmpty += image.hasData();
            Summary summary;
            summary["format"] = "shp";
            summary["width"] = shp.width();
            summary["height"] = shp.height();
            summary["frames"] = shp.numImages();
            summary["nonEmptyFrames"] = nonEmpty;
            return summary;
          }};
}

FileConverter shpConverter() {
  return {"shp", {".shp"}, [](ConvertRequest& request) {
            ShpFile shp = ShpFile::fromVirtualFile(request.file);
            ShpSheetLayout layout;
            if (request.sheet) {
              // A near-square grid keeps long animations viewable.
              layout.columns = static_cast<int>(std::ceil(std::sqrt(std::max(shp.numImages(), 1))));
            } else {
              // Reached only without --sheet, which therefore overrides a frame number; with
              // neither, the first frame is drawn.
              layout.frame = request.frame.value_or(0);
            }
            // The bitmap still holds palette indices; writeIndexedPng colours it and throws if it
            // is empty.
            writeIndexedPng(request, convertShpToBitmap(shp, layout), converterPalette(request));
          }};
}

}  // namespace veldrun::cli
