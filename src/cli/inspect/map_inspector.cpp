// `inspect` for maps and `convert` of their preview pictures.
#include "cli/inspect/data_format_inspectors.h"
#include "cli/inspect/warning_counter.h"
#include "common/error.h"
#include "common/log.h"
#include "engine/data/formats/map/map_file.h"
#include "engine/data/formats/png_writer.h"

namespace veldrun::cli {

namespace {

// Shared by the inspector and the converter, so that both accept the same map files.
const std::vector<std::string_view> kMapExtensions = {".map", ".mpr", ".yrm"};

// The order is x, y, width, height; readers of the JSON depend on position, as the numbers carry
// no names.
Summary rectJson(const MapRect& rect) {
  return Summary::array({rect.x, rect.y, rect.width, rect.height});
}

// The preview's size, or null when the map has none or it cannot be decoded (a warning).
Summary previewJson(const MapFile& map) {
  // A broken preview must not cost the caller the rest of the summary, so the engine's Error is
  // turned into a warning and a null. Exceptions of other types still pass through.
  try {
    std::optional<MapPreview> preview = map.decodePreviewImage();
    return preview ? Summary::array({preview->width, preview->height}) : Summary();
  } catch (const Error& e) {
    log::warn("MapFile", "The preview could not be decoded: {}", e.what());
    return Summary();
  }
}

Summary summarise(const MapFile& map, const WarningCounter& warnings) {
  // Triggers hold their own lists, so the totals are summed here: two triggers with 1 and 3 events
  // report 4.
  size_t events = 0;
  size_t actions = 0;
  for (const MapTrigger& trigger : map.triggers) {
    events += trigger.events.size();
    actions += trigger.actions.size();
  }
  // A map without a Basic section gives a null pointer, and its name is then reported as an empty
  // string.
  const IniSection* basic = map.getSection("Basic");
  Summary summary{{"format", "map"},
                  {"name", basic ? basic->getString("Name") : ""},
                  {"theater", theaterTypeName(map.theaterType)},
                  {"size", rectJson(map.fullSize)},
                  {"localSize", rectJson(map.localSize)},
                  {"tileRecords", map.tiles.all().size()},
                  {"overlayCells", map.overlays.size()},
                  {"waypoints", map.waypoints.size()},
                  {"startingLocations", map.startingLocations.size()},
                  {"structures", map.structures.size()},
                  {"units", map.vehicles.size()},
                  {"infantry", map.infantries.size()},
                  {"aircraft", map.aircrafts.size()},
                  {"terrain", map.terrains.size()},
                  {"smudges", map.smudges.size()},
                  {"tags", map.tags.size()},
                  {"triggers", map.triggers.size()},
                  {"events", events},
                  {"actions", actions},
                  {"cellTags", map.cellTags.size()}};
  // The preview has to be decoded before the warnings are counted, because a failed decode logs
  // one itself. Swapping these two lines would lose it from the total.
  summary["preview"] = previewJson(map);
  summary["warnings"] = warnings.count();
  return summary;
}

}  // namespace

FileInspector mapInspector() {
  return {"map", kMapExtensions, [](InspectRequest& request) {
            // Starts counting ahead of the parse and is handed on to summarise, which reads the
            // total last.
            WarningCounter warnings;
            MapFile map = MapFile::fromVirtualFile(request.file);
            return summarise(map, warnings);
          }};
}

FileConverter mapPreviewConverter() {
  return {"map", kMapExtensions, [](ConvertRequest& request) {
            // Decoding errors are not caught here, unlike in previewJson: without a picture there
            // is nothing to convert. The parsed map is a temporary that ends with this statement,
            // and only the preview is kept.
            std::optional<MapPreview> preview = MapFile::fromVirtualFile(request.file).decodePreviewImage();
            if (!preview) throw Error("the map has no preview picture");
            // The preview has three bytes per pixel, with no alpha, hence 3 channels.
            writePng(request.output, preview->rgb, preview->width, preview->height, 3);
          }};
}

}  // namespace veldrun::cli
