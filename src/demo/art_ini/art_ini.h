// art.ini of the demo: every object's art section (sidebar icon, foundation,
// build-up, bib, animations, voxel and turret flags, infantry sequences,
// theater flags) and every animation's timing.
#pragma once

#include <string>

#include "demo/archives/content_file.h"

namespace veldrun::demo {

std::string demoArtIni();
// art.ini, for local.mix.
ContentFiles artFiles();

}  // namespace veldrun::demo
