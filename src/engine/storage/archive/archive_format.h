// The archive formats the program unpacks: ZIP, 7z and RAR (versions 4 and
// 5). libarchive reads many more, but every reader enabled is attack
// surface, so only these are ever switched on.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace veldrun {

enum class ArchiveFormat { Zip, SevenZip, Rar };

inline constexpr ArchiveFormat kAllArchiveFormats[] = {ArchiveFormat::Zip, ArchiveFormat::SevenZip,
                                                       ArchiveFormat::Rar};

// "zip", "7z" or "rar".
std::string_view archiveFormatName(ArchiveFormat format);

// The format a file name's extension names (".zip", ".7z", ".rar", any
// case), or nullopt.
std::optional<ArchiveFormat> archiveFormatOfName(std::string_view name);

// Whether the first bytes of a file are those of an archive or compressed
// stream of another kind (gzip, bzip2, xz, zstd, tar, cab, ...) or of one of
// ours other than `expected`: such a file is refused for its format rather
// than as damaged.
bool looksLikeOtherArchiveFormat(std::span<const uint8_t> head, std::span<const ArchiveFormat> expected);

}  // namespace veldrun
