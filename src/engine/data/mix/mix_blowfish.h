// Blowfish in ECB mode over whole 8-byte blocks, as encrypted MIX headers use
// it (each half a big-endian word; no chaining, no padding).
#pragma once

#include <memory>
#include <span>

#include "engine/data/mix/mix_key.h"

namespace veldrun {

class MixBlowfish {
 public:
  explicit MixBlowfish(const MixBlowfishKey& key);
  ~MixBlowfish();
  MixBlowfish(const MixBlowfish&) = delete;
  MixBlowfish& operator=(const MixBlowfish&) = delete;

  // In place; the size must be a multiple of 8.
  void decrypt(std::span<uint8_t> blocks) const;
  void encrypt(std::span<uint8_t> blocks) const;

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace veldrun
