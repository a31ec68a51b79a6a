// The key of encrypted MIX headers. The 56-byte Blowfish key is hidden in an
// 80-byte key source by textbook RSA: the reader applies the public power
// (exponent 65537) to each 40-byte block; a writer applies the private one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(MixKeyError, Error, "Invalid MIX public key");

inline constexpr size_t kMixKeySourceSize = 80;
inline constexpr size_t kMixBlowfishKeySize = 56;

using MixKeySource = std::array<uint8_t, kMixKeySourceSize>;
using MixBlowfishKey = std::array<uint8_t, kMixBlowfishKeySize>;

// The public modulus, from its key text: Base64 of a DER INTEGER.
class MixPublicKey {
 public:
  // Throws MixKeyError when the text is not Base64 of a DER INTEGER, or the
  // modulus is too short to carry the key in two blocks.
  explicit MixPublicKey(std::string_view keyText);
  ~MixPublicKey();
  MixPublicKey(const MixPublicKey&) = delete;
  MixPublicKey& operator=(const MixPublicKey&) = delete;

  // The key text the outside format uses; the default of the setting.
  static const char* standardKeyText();
  static std::shared_ptr<const MixPublicKey> standard();

  MixBlowfishKey deriveBlowfishKey(std::span<const uint8_t, kMixKeySourceSize> keySource) const;

  // Bytes per key-source block (40 for the standard 319-bit modulus) and per
  // decoded block (one less).
  size_t inputBlockSize() const { return inputBlock_; }
  size_t outputBlockSize() const { return inputBlock_ - 1; }
  const std::vector<uint8_t>& modulusBigEndian() const { return modulus_; }

 private:
  std::vector<uint8_t> modulus_;  // big-endian, no leading zeros
  size_t inputBlock_ = 0;
};

// A private key for writing encrypted archives (tests and generated content
// use their own pair; the outside format's private key is not known).
struct MixKeyPair {
  std::string publicKeyText;
  std::vector<uint8_t> modulus;          // big-endian
  std::vector<uint8_t> privateExponent;  // big-endian
};

// A pair with a 319-bit modulus, made deterministically from `seed`.
MixKeyPair generateMixKeyPair(uint64_t seed);

// The key source that derives `key` under `pair`'s public key.
MixKeySource makeMixKeySource(const MixKeyPair& pair, const MixBlowfishKey& key);

// DER INTEGER of a big-endian number, as Base64 key text.
std::string encodeMixPublicKeyText(std::span<const uint8_t> modulusBigEndian);

}  // namespace veldrun
