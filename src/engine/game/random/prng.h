// The game's random generator: 32-bit MT19937 with the reference seeding and
// tempering. Its whole state, index included, is captured in saves and
// folded into the sync hash, so it is our own implementation.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace veldrun {

class Prng {
 public:
  static constexpr size_t kStateWords = 624;
  static constexpr uint32_t kDefaultSeed = 5489;

  // An unseeded generator; its first draw seeds with 5489.
  Prng() = default;
  explicit Prng(uint32_t seed) { seed32(seed); }

  // The seed of a match: the CRC-32 of a non-numeric game id, otherwise the
  // decimal concatenation of id and timestamp read as a double, modulo 2^32.
  static uint32_t seedFor(std::string_view gameId, double timestamp);
  static Prng factory(std::string_view gameId, double timestamp) { return Prng(seedFor(gameId, timestamp)); }

  void seed32(uint32_t seed);
  uint32_t nextUint32();
  // In [0, 1): the next output divided by 2^32.
  double generateRandom();
  // floor(generateRandom() * (max - min + 1)) + min; always one draw.
  int64_t generateRandomInt(int64_t min, int64_t max);
  std::optional<double> lastRandom() const { return lastRandom_; }

  // {"version":1,"index":…,"state":[624 words],"lastRandom":… when set}.
  nlohmann::json capture() const;
  // Validates everything before changing anything; throws Error with the
  // field's message and keeps the old state on failure.
  void restore(const nlohmann::json& record);

  // FNV-1a over 0x50524E47, the index and the 624 words, as little-endian bytes.
  uint32_t hash() const;

  uint32_t index() const { return index_; }

 private:
  void twist();
  // This generator, or the state an unseeded one would first draw from:
  // saves and the sync hash see an unseeded generator that way.
  Prng withDefaultSeed() const;

  std::array<uint32_t, kStateWords> state_{};
  uint32_t index_ = kStateWords + 1;  // unseeded
  std::optional<double> lastRandom_;
};

}  // namespace veldrun
