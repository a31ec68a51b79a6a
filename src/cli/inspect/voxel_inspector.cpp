// `veldrun inspect` of VXL models and HVA animations, and `convert` of a VXL
// (with the HVA of the same name beside it, when there is one) to a PNG preview.
#include "cli/inspect/art_converter_support.h"
#include "cli/inspect/art_format_inspectors.h"
#include "engine/data/formats/png_writer.h"
#include "engine/data/formats/vxl/voxel_preview.h"

namespace veldrun::cli {

FileInspector vxlInspector() {
  return {"vxl", {".vxl"}, [](InspectRequest& request) {
            VxlFile vxl = VxlFile::fromVirtualFile(request.file);
            // Made an array from the start, so a model without sections still reports an empty
            // list.
            Summary sections = Summary::array();
            for (const VxlSection& section : vxl.sections) {
              Summary entry;
              entry["name"] = section.name;
              entry["size"] = {section.sizeX, section.sizeY, section.sizeZ};
              entry["normalsMode"] = section.normalsMode;
              entry["voxels"] = section.voxelCount();
              sections.push_back(std::move(entry));
            }
            Summary summary;
            summary["format"] = "vxl";
            summary["sections"] = std::move(sections);
            // This total is the one kept by VxlFile itself; it is not added up from the section
            // entries above.
            summary["voxels"] = vxl.voxelCount;
            return summary;
          }};
}

FileInspector hvaInspector() {
  return {"hva", {".hva"}, [](InspectRequest& request) {
            HvaFile hva = HvaFile::fromVirtualFile(request.file);
            Summary summary;
            summary["format"] = "hva";
            summary["frames"] = hva.frameCount();
            summary["sections"] = hva.sections.size();
            return summary;
          }};
}

FileConverter vxlConverter() {
  return {"vxl", {".vxl"}, [](ConvertRequest& request) {
            VxlFile vxl = VxlFile::fromVirtualFile(request.file);
            // Stays empty when there is no animation beside the model, and the preview is then
            // drawn from the VXL alone.
            std::optional<HvaFile> hva;
            std::filesystem::path hvaPath = request.path;
            // Works on a copy of the path and swaps only the last extension: "tank.vxl" becomes
            // "tank.hva" in the same folder.
            hvaPath.replace_extension(".hva");
            std::error_code error;
            // The error_code overload does not throw on a failed lookup, so a path that cannot be
            // examined counts as having no HVA.
            if (std::filesystem::is_regular_file(hvaPath, error)) {
              hva = HvaFile::fromVirtualFile(VirtualFile::fromRealFile(hvaPath.string()));
            }
            // The pointer refers into the local optional, which lives until the lambda returns.
            Bitmap picture = renderVoxelPreview(vxl, hva ? &*hva : nullptr, converterPalette(request));
            // A picture of zero width means there was nothing to draw; throwing here keeps
            // writePng from being called with an empty image.
            if (picture.width() == 0) throw Error("the model has no voxels");
            writePng(request.output, picture.data(), picture.width(), picture.height(), 4);
          }};
}

}  // namespace veldrun::cli
