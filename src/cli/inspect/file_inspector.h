// What `veldrun inspect` and `veldrun convert` know about each file format.
// Each format adds its entries to the tables in inspect/format_table.h.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/virtual_file.h"

namespace veldrun::cli {

using Summary = nlohmann::ordered_json;

struct InspectRequest {
  std::filesystem::path path;  // the file on disk
  VirtualFile file;            // its bytes
};

struct FileInspector {
  std::string_view format;                   // "mix", "ini", ...
  std::vector<std::string_view> extensions;  // lower-case, with the dot
  // The summary printed by `inspect --json`; throws on a file it cannot read.
  std::function<Summary(InspectRequest&)> inspect;
};

struct ConvertRequest {
  std::filesystem::path path;  // the file on disk (for "BANK.bag:SOUND.wav", the bank)
  VirtualFile file;
  std::filesystem::path output;
  std::optional<std::filesystem::path> palette;
  std::optional<int> frame;
  bool sheet = false;
  // The member of an archive named as "ARCHIVE:MEMBER" (see splitArchiveMember).
  std::optional<std::string> member = {};
};

// "audio.bag:ceva001.wav" names a sound inside a bank: the archive path, a
// colon, the member name (game paths never hold a colon). Nothing when
// `argument` names an existing file or has no such form.
struct ArchiveMember {
  std::filesystem::path archive;
  std::string member;
};
std::optional<ArchiveMember> splitArchiveMember(const std::string& argument);

struct FileConverter {
  std::string_view format;
  std::vector<std::string_view> extensions;
  // Writes request.output; throws with a message on failure.
  std::function<void(ConvertRequest&)> convert;
};

// The entry whose extensions include the path's (case-insensitively).
const FileInspector* findInspector(const std::filesystem::path& path);
const FileConverter* findConverter(const std::filesystem::path& path);

}  // namespace veldrun::cli
