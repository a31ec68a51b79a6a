// Writes MIX archives in any of the three header layouts. Tests, the demo
// content and the extract/pack tooling build archives with it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/mix/mix_file.h"
#include "engine/data/mix/mix_key.h"

namespace veldrun {

struct MixWriteOptions {
  MixLayout layout = MixLayout::Plain;
  bool checksumFlag = false;  // set the flag only; nothing is computed
  // Required for the encrypted layout: the pair whose public key readers use.
  const MixKeyPair* keyPair = nullptr;
  // The Blowfish key hidden in the key source (any 56 bytes).
  MixBlowfishKey blowfishKey{};
  // Adds "local mix database.dat" naming every named member and itself.
  bool localMixDatabase = false;
};

class MixWriter {
 public:
  MixWriter& add(std::string name, std::span<const uint8_t> bytes);
  MixWriter& add(std::string name, std::string_view bytes);
  // A member known only by id (it gets no name in a local mix database).
  MixWriter& addWithHash(uint32_t id, std::span<const uint8_t> bytes);

  // The archive: index sorted by signed id (as the game's tools write it),
  // bodies in the order they were added. Throws Error when the layout needs
  // a key pair that was not given, or more than 65535 members.
  std::vector<uint8_t> write(const MixWriteOptions& options = {}) const;

 private:
  struct Member {
    std::optional<std::string> name;
    uint32_t id;
    std::vector<uint8_t> bytes;
  };
  std::vector<Member> members_;
};

}  // namespace veldrun
