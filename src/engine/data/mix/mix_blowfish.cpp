#include "engine/data/mix/mix_blowfish.h"

#include <nettle/blowfish.h>

#include "common/error.h"

namespace veldrun {

struct MixBlowfish::Context {
  blowfish_ctx cipher;
};

MixBlowfish::MixBlowfish(const MixBlowfishKey& key) : context_(std::make_unique<Context>()) {
  // Nettle reports weak keys but schedules them anyway; the format does not
  // reject them, so neither do we.
  blowfish_set_key(&context_->cipher, key.size(), key.data());
}

MixBlowfish::~MixBlowfish() = default;

void MixBlowfish::decrypt(std::span<uint8_t> blocks) const {
  if (blocks.size() % BLOWFISH_BLOCK_SIZE) throw Error("Blowfish input is not a whole number of blocks");
  blowfish_decrypt(&context_->cipher, blocks.size(), blocks.data(), blocks.data());
}

void MixBlowfish::encrypt(std::span<uint8_t> blocks) const {
  if (blocks.size() % BLOWFISH_BLOCK_SIZE) throw Error("Blowfish input is not a whole number of blocks");
  blowfish_encrypt(&context_->cipher, blocks.size(), blocks.data(), blocks.data());
}

}  // namespace veldrun
