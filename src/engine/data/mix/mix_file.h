// MixFile: one MIX archive. The header and index are parsed at construction;
// members are opened by name (hashed) or by id as read-only windows onto the
// archive's bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "engine/data/data_stream.h"
#include "engine/data/mix/mix_index_table.h"
#include "engine/data/mix/mix_key.h"
#include "engine/data/vfs/archive.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(MixFormatError, Error, "");

inline constexpr uint32_t kMixChecksumFlag = 0x00010000u;
inline constexpr uint32_t kMixEncryptedFlag = 0x00020000u;
inline constexpr size_t kMixEncryptedHeaderStart = 84;

enum class MixLayout { Old, Plain, Encrypted };

std::string_view mixLayoutName(MixLayout layout);  // "old", "plain", "encrypted"

class MixFile final : public Archive {
 public:
  // Parses the header at once. Throws MixFormatError when the header cannot
  // be read; a truncated index only warns and keeps what was read.
  explicit MixFile(DataStream stream,
                   std::shared_ptr<const MixPublicKey> publicKey = MixPublicKey::standard());

  // A member whose bytes do not lie inside the archive is damaged: it was
  // warned about when the archive was read, and the archive does not
  // contain it, so a lookup goes on to the next archive holding the name.
  bool containsFile(std::string_view name) const override;
  bool containsHash(uint32_t id) const;
  // Throws FileNotFoundError for an unknown name, MixFormatError for a
  // damaged member.
  VirtualFile openFile(std::string_view name) const override;
  VirtualFile openFileByHash(uint32_t id, std::string filename) const;

  static uint32_t hashFilename(std::string_view name);

  MixLayout layout() const { return layout_; }
  bool hasChecksum() const { return (flags_ & kMixChecksumFlag) != 0; }
  size_t dataStart() const { return dataStart_; }
  uint32_t bodySize() const { return bodySize_; }
  size_t archiveSize() const { return stream_.byteLength(); }
  // The entries in index order, duplicates included.
  const std::vector<MixEntry>& entries() const { return entries_; }
  // The entry a lookup of `id` uses (the later of duplicates).
  const MixEntry* findEntry(uint32_t id) const { return index_.find(id); }

 private:
  void parseHeader(const std::shared_ptr<const MixPublicKey>& publicKey);
  void parseEncryptedHeader(const MixPublicKey& publicKey);
  // Reads the count, body size and the entries that are whole.
  void parseIndex(DataStream& header);
  VirtualFile openEntry(const MixEntry& entry, std::string filename) const;
  bool liesInside(const MixEntry& entry) const;

  DataStream stream_;
  MixLayout layout_ = MixLayout::Old;
  uint32_t flags_ = 0;
  uint32_t bodySize_ = 0;
  size_t dataStart_ = 0;
  std::vector<MixEntry> entries_;
  MixIndexTable index_;
};

}  // namespace veldrun
