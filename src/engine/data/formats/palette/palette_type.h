// Which palette an object is drawn with and how the map's light falls on it.
// The numeric values are stored in art records and used as cache keys.
#pragma once

namespace veldrun {

enum class PaletteType { None = 0, Iso = 1, Unit = 2, Overlay = 3, Anim = 4, Custom = 5, Default = 6 };

// Each level includes what the lower ones add.
enum class LightingType { None = 0, Global = 1, Level = 2, Ambient = 3, Full = 4, Default = 5 };

}  // namespace veldrun
