// `veldrun inspect` of PAL palettes and `inspect`/`convert` of PCX images.
#include "cli/inspect/art_format_inspectors.h"
#include "cli/inspect/file_inspector.h"
#include "engine/data/formats/palette/palette.h"
#include "engine/data/formats/pcx/pcx_file.h"
#include "engine/data/formats/png_writer.h"

namespace veldrun::cli {

FileInspector palInspector() {
  return {"pal", {".pal"}, [](InspectRequest& request) {
            Palette palette = Palette::fromFile(request.file);
            // Keys are printed in the order they are set here, because Summary is an ordered JSON
            // type; format comes first, as in the other inspectors.
            Summary summary;
            summary["format"] = "pal";
            summary["colors"] = palette.size();
            summary["hash"] = palette.hash();
            return summary;
          }};
}

FileInspector pcxInspector() {
  return {"pcx", {".pcx"}, [](InspectRequest& request) {
            // The same constructor serves inspect and convert, so a file it rejects fails in both
            // with the same exception.
            PcxFile pcx(request.file);
            Summary summary;
            summary["format"] = "pcx";
            summary["width"] = pcx.width();
            summary["height"] = pcx.height();
            summary["kind"] = pcxKindName(pcx.kind());
            return summary;
          }};
}

FileConverter pcxConverter() {
  return {"pcx", {".pcx"}, [](ConvertRequest& request) {
            PcxFile pcx(request.file);
            // The pixels are passed on as four channels whatever the kind of PCX, so no palette is
            // needed here and a --palette in the request goes unread.
            writePng(request.output, pcx.data(), pcx.width(), pcx.height(), 4);
          }};
}

}  // namespace veldrun::cli
