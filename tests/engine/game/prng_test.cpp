/*
 * Pins down the game's random generator: its raw output must equal the standard Mersenne
 * Twister's, and fractions and integer ranges are derived from that output. Seeds are made from a
 * game id and a number joined as text. The state can be captured as JSON and restored, after which
 * the sequence goes on unchanged, and a bad record is refused without touching the generator.
 * Tests often run two generators with the same seed side by side, so that a draw too many or too
 * few shows up as a mismatch.
 */
#include "engine/game/random/prng.h"

#include <gtest/gtest.h>

#include <random>

#include "common/error.h"
#include "engine/data/crc32.h"

namespace veldrun {
namespace {

TEST(Prng, MatchesTheReferenceTwister) {
  Prng unseeded;
  EXPECT_EQ(unseeded.nextUint32(), 3499211612u);  // seed 5489, the reference first output
  Prng seeded(12345);
  std::mt19937 reference(12345);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(seeded.nextUint32(), reference()) << i;
}

TEST(Prng, DrawsAndIntegerRanges) {
  Prng a(7), b(7);
  double r = a.generateRandom();
  // A fraction is one 32-bit draw over 2^32, so it can be 0 but never reaches 1.
  EXPECT_EQ(r, b.nextUint32() / 4294967296.0);
  EXPECT_EQ(a.lastRandom(), r);
  EXPECT_EQ(a.generateRandomInt(3, 3), 3);
  // Skips one draw on the twin to match the call above, whose result was already certain.
  b.nextUint32();
  EXPECT_EQ(a.nextUint32(), b.nextUint32());  // the degenerate range still consumed one draw
  for (int i = 0; i < 1000; ++i) {
    int64_t v = a.generateRandomInt(-2, 5);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 5);
  }
}

TEST(Prng, SeedingRules) {
  // A non-numeric id seeds from its CRC-32.
  EXPECT_EQ(Prng::seedFor("lan-room", 123), Crc32::calculateCrc("lan-room"));
  // A numeric id: the concatenation read as a double, modulo 2^32.
  EXPECT_EQ(Prng::seedFor("42", 1000), 421000u);
  // The joined text is 14294967296, which leaves 1410065408 after taking off 2^32 three times.
  EXPECT_EQ(Prng::seedFor("1", 4294967296.0), static_cast<uint32_t>(std::fmod(14294967296.0, 4294967296.0)));
  // More than 15 digits: the rounded double is what seeds.
  double rounded = 12345678901234567890123.0;
  EXPECT_EQ(Prng::seedFor("1234567890", 1234567890123.0),
            static_cast<uint32_t>(std::fmod(rounded, 4294967296.0)));
  // Digits that overflow the double give a fixed seed: the CRC of the text.
  std::string huge(400, '9');
  // 401 digits are beyond the largest double, about 1.8e308, so there is no finite value to take a
  // remainder of.
  EXPECT_EQ(Prng::seedFor(huge, 0), Crc32::calculateCrc(huge + "0"));
  EXPECT_EQ(Prng::seedFor(huge, 0), Prng::seedFor(huge, 0));
}

TEST(Prng, CaptureRestoreContinuesTheSameSequence) {
  Prng original(99);
  // 700 draws are more than the 624 words of state, so the words have been regenerated once and
  // the index is in the middle of the new block.
  for (int i = 0; i < 700; ++i) original.generateRandom();  // crosses a twist
  nlohmann::json record = original.capture();
  EXPECT_EQ(record["version"], 1);
  EXPECT_EQ(record["state"].size(), 624u);
  Prng copy;
  copy.restore(record);
  EXPECT_EQ(copy.hash(), original.hash());
  EXPECT_EQ(copy.lastRandom(), original.lastRandom());
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(copy.nextUint32(), original.nextUint32());
}

TEST(Prng, RestoreRejectsBadRecordsAndKeepsItsState) {
  Prng good(5);
  nlohmann::json valid = good.capture();
  // Changes one field of a valid record, so that each case can fail for one reason only.
  auto with = [&](const char* key, nlohmann::json value) {
    nlohmann::json r = valid;
    r[key] = std::move(value);
    return r;
  };
  nlohmann::json badWord = valid;
  // 2^32 is one more than a 32-bit word can hold.
  badWord["state"][17] = 4294967296.0;
  nlohmann::json noIndex = valid;
  noIndex.erase("index");
  struct Case {
    nlohmann::json record;
    const char* message;
  };
  std::vector<Case> cases = {
      {nlohmann::json::array(), "Invalid PRNG state: expected an object"},
      {with("version", 2), "Unsupported PRNG state version: 2"},
      {with("index", 625), "Invalid PRNG state: index"},
      {with("index", 1.5), "Invalid PRNG state: index"},
      {noIndex, "Invalid PRNG state: index"},
      {with("state", nlohmann::json::array({1, 2})), "Invalid PRNG state: state must contain 624 words"},
      {badWord, "Invalid PRNG state: word 17"},
      {with("lastRandom", "x"), "Invalid PRNG state: lastRandom"},
  };
  for (const Case& c : cases) {
    // Seeded differently from the record, so that words copied before the fault is found would
    // change the hash.
    Prng target(77);
    uint32_t before = target.hash();
    try {
      target.restore(c.record);
      // ADD_FAILURE records the failure and goes on, so the hash is still compared and the
      // remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(target.hash(), before);
  }
}

TEST(Prng, HashFollowsTheState) {
  Prng a(1), b(1);
  EXPECT_EQ(a.hash(), b.hash());
  a.nextUint32();
  EXPECT_NE(a.hash(), b.hash());  // the index is part of it
}

}  // namespace
}  // namespace veldrun
