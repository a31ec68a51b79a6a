# Run as a script: cmake -DROOT=<folder> -DOUTPUT=<file.cpp> -P EmbedFiles.cmake
# Writes a C++ source holding every file below ROOT as a byte array, and the
# table that common/embedded_files.h looks them up in.
file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/*")
list(SORT files)
set(arrays "")
set(entries "")
set(index 0)
foreach(relative IN LISTS files)
  if(relative MATCHES "(^|/)\\.")
    continue()
  endif()
  file(READ "${ROOT}/${relative}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "alignas(8) const unsigned char kFile${index}[] = {${bytes}0x00};\n")
  string(APPEND entries "    {\"${relative}\", kFile${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
set(content "// Generated from res/ by cmake/EmbedFiles.cmake; do not edit.
#include \"common/embedded_files.h\"

namespace veldrun {
namespace {
${arrays}
const EmbeddedFile kEmbeddedFiles[] = {
${entries}    {nullptr, nullptr, 0},
};
}  // namespace

std::span<const EmbeddedFile> embeddedFileTable() {
  return {kEmbeddedFiles, sizeof(kEmbeddedFiles) / sizeof(kEmbeddedFiles[0]) - 1};
}

}  // namespace veldrun
")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
  if(previous STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
