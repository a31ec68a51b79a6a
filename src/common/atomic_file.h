// Replacing a small file so that a crash at any moment leaves either the old
// file or the new one, never a mixture or an empty file.
#pragma once

#include <filesystem>
#include <string_view>

namespace veldrun {

// Writes `bytes` into a temporary file beside `path`, flushes it to the disk,
// renames it over `path` and flushes the folder so the rename itself lasts.
// Throws Error ("Could not write " + path + ": " + the system's message); on a
// failure `path` keeps what it held.
void replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that interrupted replacements of `path` left.
void removeInterruptedReplacements(const std::filesystem::path& path);

}  // namespace veldrun
