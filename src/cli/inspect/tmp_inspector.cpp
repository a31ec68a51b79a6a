// `veldrun inspect` and `convert` of TMP terrain templates: the whole
// template, or one cell with --frame.
#include "cli/inspect/art_converter_support.h"
#include "cli/inspect/art_format_inspectors.h"
#include "engine/data/formats/binary/little_endian.h"
#include "engine/data/formats/tmp/tmp_cell_bitmap.h"

namespace veldrun::cli {

namespace {

const std::vector<std::string_view> kTheaterExtensions = {".tem", ".sno", ".urb", ".ubn",
                                                          ".des", ".lun", ".tmp"};

// Theater extensions name both terrain templates and theater sprites (trees,
// crates): a template starts with small cell counts and its block size.
bool looksLikeTmp(std::span<const uint8_t> bytes) {
  // The header is four 32-bit fields, 16 bytes in all, so a shorter file is turned away before any
  // of them is read.
  if (bytes.size() < 16) return false;
  const int32_t w = le::i32(bytes, 0), h = le::i32(bytes, 4), bw = le::i32(bytes, 8), bh = le::i32(bytes, 12);
  // The 64-cell limits are tested before the product, so w * h is at most 4096 and cannot
  // overflow. A 10x10 template must hold at least 16 + 4 * 100 = 416 bytes: the header and four
  // bytes per cell.
  return w > 0 && h > 0 && w <= 64 && h <= 64 && bw > 0 && bh > 0 && bw <= TmpFile::kMaxBlockSide &&
         bh <= TmpFile::kMaxBlockSide && 16 + 4 * static_cast<size_t>(w * h) <= bytes.size();
}

}  // namespace

FileInspector tmpInspector() {
  return {"tmp", kTheaterExtensions, [](InspectRequest& request) {
            // A file that fails the header test is handed on whole to the SHP inspector, and its
            // summary is returned as it is.
            if (!looksLikeTmp(request.file.getBytes())) return shpInspector().inspect(request);
            TmpFile tmp = TmpFile::fromVirtualFile(request.file);
            Summary summary;
            summary["format"] = "tmp";
            summary["cellWidth"] = tmp.blockWidth;
            summary["cellHeight"] = tmp.blockHeight;
            summary["width"] = tmp.width;
            summary["height"] = tmp.height;
            // Counts every slot of the template, empty ones included; "present" comes from
            // presentCount().
            summary["cells"] = tmp.images.size();
            summary["present"] = tmp.presentCount();
            return summary;
          }};
}

FileConverter tmpConverter() {
  return {"tmp", kTheaterExtensions, [](ConvertRequest& request) {
            // The same test as in tmpInspector, so both commands agree on which format a file has.
            if (!looksLikeTmp(request.file.getBytes())) return shpConverter().convert(request);
            TmpFile tmp = TmpFile::fromVirtualFile(request.file);
            Bitmap indexed;
            if (request.frame) {
              // A slot of images can be empty, so an index below the size may still have no cell
              // to draw.
              if (*request.frame >= static_cast<int>(tmp.images.size()) || !tmp.images[*request.frame]) {
                throw Error("cell " + std::to_string(*request.frame) + " is empty or outside the template");
              }
              indexed = drawTmpCell(*tmp.images[*request.frame], tmp.blockWidth, tmp.blockHeight).bitmap;
            } else {
              indexed = drawTmpTemplate(tmp);
            }
            // Both branches leave palette indices in the bitmap; the colours come in only here,
            // from the request's palette.
            writeIndexedPng(request, indexed, converterPalette(request));
          }};
}

}  // namespace veldrun::cli
