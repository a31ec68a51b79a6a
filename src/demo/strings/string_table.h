// The demo's string table (ra2.csf in language.mix): the names of every
// object, side and country, the announcer texts, music titles, map titles,
// game-mode names and the labels the program itself shows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "demo/archives/content_file.h"

namespace veldrun::demo {

using StringLabels = std::vector<std::pair<std::string, std::string>>;

// The labels the program shows that no content defines (buttons, import and
// load messages, sidebar texts, game modes).
const StringLabels& programLabels();
// The labels of the content (objects, sides, countries, announcer, music).
StringLabels contentLabels();

// ra2.csf with the content's and program's labels plus `extra` (map titles).
ContentFiles stringFiles(const StringLabels& extra);

}  // namespace veldrun::demo
