/*
 * Draws random numbers from a 624-word state array and a read position, index_. Each draw hands
 * out one word, and the whole array is regenerated when the position reaches 624; position 625
 * marks a generator that was never seeded. Capture and hash first take a seeded copy, so neither
 * changes what the next draw returns.
 */
#include "engine/game/random/prng.h"

#include <cmath>
#include <string>

#include "common/error.h"
#include "common/numbers.h"
#include "common/text.h"
#include "engine/data/crc32.h"
#include "engine/game/sync/sync_hash.h"

namespace veldrun {

namespace {

constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr size_t kShift = 397;

// An empty text, a sign or a decimal point makes an id non-numeric, so "-5" and "1.5" are hashed
// as text.
bool isDecimalDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The CRC-32 of the text's characters, each taken as its low 8 bits.
uint32_t crcOfCharacters(std::string_view textValue) {
  std::string bytes;
  for (char32_t cp : text::utf8ToCodePoints(textValue)) bytes.push_back(static_cast<char>(cp & 0xFF));
  return Crc32::calculateCrc(bytes);
}

}  // namespace

uint32_t Prng::seedFor(std::string_view gameId, double timestamp) {
  if (!isDecimalDigits(gameId)) return crcOfCharacters(gameId);
  // The texts are joined, not added: id "12" with timestamp 345 gives "12345".
  std::string concatenated = std::string(gameId) + num::numberToString(timestamp);
  std::optional<double> value = num::parseNumber(concatenated);
  // A few hundred digits overflow the double; such a seed text is hashed
  // instead, like a non-numeric id.
  if (!value || !std::isfinite(*value)) return crcOfCharacters(concatenated);
  return num::toUint32(*value);
}

void Prng::seed32(uint32_t seed) {
  state_[0] = seed;
  for (size_t i = 1; i < kStateWords; ++i) {
    state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<uint32_t>(i);
  }
  // The position past the last word forces a twist before the first draw, so the raw seeded words
  // are never handed out.
  index_ = kStateWords;
}

void Prng::twist() {
  // Works in place and in ascending order, which the sequence depends on: from i = 227 the shifted
  // index wraps to 0 (227 + 397 = 624) and reads words already regenerated in this pass.
  for (size_t i = 0; i < kStateWords; ++i) {
    uint32_t y = (state_[i] & kUpperMask) | (state_[(i + 1) % kStateWords] & kLowerMask);
    state_[i] = state_[(i + kShift) % kStateWords] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
  }
  index_ = 0;
}

uint32_t Prng::nextUint32() {
  // The order of the two checks matters: seeding sets the position to 624, which the next line
  // turns into a twist.
  if (index_ > kStateWords) seed32(kDefaultSeed);
  if (index_ == kStateWords) twist();
  uint32_t y = state_[index_++];
  // Tempering alters the returned copy only; the stored word stays as the next twist needs it.
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

double Prng::generateRandom() {
  double value = static_cast<double>(nextUint32()) / 4294967296.0;
  lastRandom_ = value;
  return value;
}

int64_t Prng::generateRandomInt(int64_t min, int64_t max) {
  // The added 1 makes max reachable: for 1 to 6 the span is 6, and a draw of 0.5 gives floor(3.0)
  // + 1 = 4. Subtracting as doubles avoids integer overflow for far-apart bounds.
  double span = static_cast<double>(max) - static_cast<double>(min) + 1;
  double offset = std::floor(generateRandom() * span);
  return num::saturatingCast<int64_t>(offset + static_cast<double>(min));
}

Prng Prng::withDefaultSeed() const {
  Prng seeded = *this;
  if (seeded.index_ > kStateWords) seeded.seed32(kDefaultSeed);
  return seeded;
}

nlohmann::json Prng::capture() const {
  nlohmann::json record = {{"version", 1}};
  const Prng seeded = withDefaultSeed();
  record["index"] = seeded.index_;
  record["state"] = seeded.state_;
  if (lastRandom_) record["lastRandom"] = *lastRandom_;
  return record;
}

void Prng::restore(const nlohmann::json& record) {
  if (!record.is_object()) throw Error("Invalid PRNG state: expected an object");
  const nlohmann::json& version = record.contains("version") ? record["version"] : nlohmann::json();
  if (!version.is_number() || version.get<double>() != 1) {
    throw Error("Unsupported PRNG state version: " + (version.is_number() ? num::numberToString(version.get<double>())
                                                                           : version.dump()));
  }
  auto isWholeIn = [](const nlohmann::json& v, double lo, double hi) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    return num::isInteger(d) && d >= lo && d <= hi;
  };
  // 624 is accepted, meaning a twist is due next. The unseeded mark 625 is refused; capture never
  // writes it.
  if (!record.contains("index") || !isWholeIn(record["index"], 0, kStateWords)) {
    throw Error("Invalid PRNG state: index");
  }
  const nlohmann::json* words = record.contains("state") ? &record["state"] : nullptr;
  if (!words || !words->is_array() || words->size() != kStateWords) {
    throw Error("Invalid PRNG state: state must contain 624 words");
  }
  std::array<uint32_t, kStateWords> state{};
  for (size_t i = 0; i < kStateWords; ++i) {
    if (!isWholeIn((*words)[i], 0, 4294967295.0)) throw Error("Invalid PRNG state: word " + std::to_string(i));
    state[i] = static_cast<uint32_t>((*words)[i].get<double>());
  }
  std::optional<double> last;
  if (record.contains("lastRandom") && !record["lastRandom"].is_null()) {
    const nlohmann::json& value = record["lastRandom"];
    if (!value.is_number() || !std::isfinite(value.get<double>())) throw Error("Invalid PRNG state: lastRandom");
    last = value.get<double>();
  }
  // Nothing is assigned until every check has passed, which keeps the old state intact when one
  // throws.
  state_ = state;
  index_ = static_cast<uint32_t>(record["index"].get<double>());
  lastRandom_ = last;
}

uint32_t Prng::hash() const {
  // lastRandom_ is left out, so two generators that differ only in it hash alike.
  const Prng seeded = withDefaultSeed();
  Fnv1a32 fnv;
  fnv.addWordBytes(0x50524E47u);
  fnv.addWordBytes(seeded.index_);
  for (uint32_t word : seeded.state_) fnv.addWordBytes(word);
  return fnv.value();
}

}  // namespace veldrun
