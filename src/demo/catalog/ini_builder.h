// Small helpers for writing the demo's INI files through IniFile, so every
// file gets the engine's own INI layout.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/formats/ini/ini_file.h"

namespace veldrun::demo {

using IniEntries = std::vector<std::pair<std::string, std::string>>;

// Sets the entries, in order, in the section (created at the end when new).
IniSection& addSection(IniFile& ini, std::string_view name, const IniEntries& entries);
// A numbered list section: 0=first, 1=second, ...
void addTypeList(IniFile& ini, std::string_view name, const std::vector<std::string>& types);
std::string joined(const std::vector<std::string>& parts, std::string_view separator = ",");

}  // namespace veldrun::demo
