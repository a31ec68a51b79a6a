/*
 * Maps archive formats to file extensions and recognizes formats by the signature bytes at the
 * head of a file. The name lookup and the byte check are independent: one looks only at the
 * extension, the other only at content.
 */
#include "engine/storage/archive/archive_format.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/text.h"

namespace veldrun {

namespace {

struct Signature {
  size_t offset;
  std::string_view bytes;
  std::optional<ArchiveFormat> ours;
};

using namespace std::string_view_literals;

// The sv suffix keeps the length of each literal, including the zero byte that ends the xz
// signature. That signature is split in two because a hex escape takes in every hex digit after
// it, so "\xFD7" would be read as one escape.
constexpr Signature kSignatures[] = {
    {0, "PK\x03\x04"sv, ArchiveFormat::Zip},
    {0, "PK\x05\x06"sv, ArchiveFormat::Zip},
    {0, "7z\xBC\xAF\x27\x1C"sv, ArchiveFormat::SevenZip},
    {0, "Rar!\x1A\x07"sv, ArchiveFormat::Rar},
    {0, "\x1F\x8B"sv, std::nullopt},  // gzip
    {0, "BZh"sv, std::nullopt},       // bzip2
    {0,
     "\xFD"
     "7zXZ\x00"sv,
     std::nullopt},                           // xz
    {0, "\x28\xB5\x2F\xFD"sv, std::nullopt},  // zstd
    {0, "\x04\x22\x4D\x18"sv, std::nullopt},  // lz4
    {0, "MSCF"sv, std::nullopt},              // cab
    {0, "!<arch>\n"sv, std::nullopt},         // ar
    {0, "07070"sv, std::nullopt},             // cpio
    {0, "xar!"sv, std::nullopt},              // xar
    {2, "-lh"sv, std::nullopt},               // lha
    {257, "ustar"sv, std::nullopt},           // tar
};

}  // namespace

std::string_view archiveFormatName(ArchiveFormat format) {
  switch (format) {
    case ArchiveFormat::Zip:
      return "zip";
    case ArchiveFormat::SevenZip:
      return "7z";
    case ArchiveFormat::Rar:
      return "rar";
  }
  // Reached only for a value that is none of the three enumerators.
  return "zip";
}

std::optional<ArchiveFormat> archiveFormatOfName(std::string_view name) {
  for (ArchiveFormat format : kAllArchiveFormats) {
    // The dot is part of the comparison: "maps.ZIP" matches, "mapszip" does not.
    if (text::endsWithIgnoreCase(name, "." + std::string(archiveFormatName(format)))) return format;
  }
  return std::nullopt;
}

bool looksLikeOtherArchiveFormat(std::span<const uint8_t> head, std::span<const ArchiveFormat> expected) {
  return std::any_of(std::begin(kSignatures), std::end(kSignatures), [&](const Signature& signature) {
    // A head too short for a signature cannot match it, and the check keeps memcmp inside the
    // buffer. Finding tar takes at least 262 bytes, 257 plus the five of "ustar".
    if (head.size() < signature.offset + signature.bytes.size()) return false;
    if (std::memcmp(head.data() + signature.offset, signature.bytes.data(), signature.bytes.size()) != 0)
      return false;
    // A known format still counts as other when the caller does not expect it: with only Zip
    // expected, a Rar head gives true and a Zip head false.
    return !signature.ours || std::find(expected.begin(), expected.end(), *signature.ours) == expected.end();
  });
}

}  // namespace veldrun
