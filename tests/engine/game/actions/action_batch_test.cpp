// Batch and turn framing: the layout, the limits (255 actions, 65,535
// bytes), an empty batch as one NoAction, and malformed bytes refused.
#include "engine/game/actions/action_batch.h"

#include <gtest/gtest.h>

#include <random>

namespace veldrun::game {
namespace {

using Bytes = std::vector<uint8_t>;

// The first byte is the number of actions. Each action then has its type, a two-byte length with
// the low byte first, and its payload, so {8, 4, 0, 1, 0, 0, 0} is type 8 with four bytes.
TEST(ActionBatch, FramesActionsAndTurnsAsTheStreamCarriesThem) {
  BatchWriter writer;
  ASSERT_TRUE(writer.add({8, {1, 0, 0, 0}}));
  ASSERT_TRUE(writer.add({3, {}}));
  const Bytes batch = writer.finish();
  EXPECT_EQ(batch, (Bytes{2, 8, 4, 0, 1, 0, 0, 0, 3, 0, 0}));
  EXPECT_EQ(readBatch(batch), (std::vector<EncodedAction>{{8, {1, 0, 0, 0}}, {3, {}}}));
  EXPECT_EQ(BatchWriter().finish(), (Bytes{1, 0, 0, 0}));  // nothing to say: one NoAction

  const Bytes turn = writeTurn({{0, batch}, {3, {1, 0, 0, 0}}});
  // Only the count of player batches is checked byte for byte; the round trip below covers the
  // rest of the turn.
  EXPECT_EQ(turn[0], 2);
  EXPECT_EQ(readTurn(turn), (std::vector<PlayerBatch>{{0, batch}, {3, {1, 0, 0, 0}}}));
}

TEST(ActionBatch, ABatchHoldsAtMost255ActionsAnd65535Bytes) {
  BatchWriter counted;
  for (int i = 0; i < 255; ++i) ASSERT_TRUE(counted.add({0, {}}));
  EXPECT_FALSE(counted.add({0, {}}));
  EXPECT_EQ(readBatch(counted.finish())->size(), 255u);

  BatchWriter sized;
  // An action costs its payload plus 3 bytes, after 1 byte for the count: two of these make 1 + 2
  // * 30003 = 60007.
  const EncodedAction big{4, Bytes(30000, 'x')};
  EXPECT_TRUE(sized.add(big));
  EXPECT_TRUE(sized.add(big));
  EXPECT_FALSE(sized.add(big));                          // 90,010 bytes would not fit
  EXPECT_TRUE(sized.add({4, Bytes(65535 - 60007 - 3, 'y')}));  // exactly full
  // Only four actions are in, so it is the byte limit that refuses even an empty action of 3
  // bytes.
  EXPECT_FALSE(sized.add({0, {}}));
  EXPECT_EQ(sized.finish().size(), 65535u);
  EXPECT_FALSE(BatchWriter().add({4, Bytes(65536, 'z')}));
}

TEST(ActionBatch, MalformedBytesAreRefused) {
  const Bytes good{2, 8, 4, 0, 1, 0, 0, 0, 3, 0, 0};
  // Cuts run from no bytes at all to one short. At 8 bytes the first action is whole, but the
  // count still promises two.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    EXPECT_FALSE(readBatch(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)))) << cut;
  }
  Bytes trailing = good;
  trailing.push_back(0);
  EXPECT_FALSE(readBatch(trailing));
  EXPECT_FALSE(readTurn(Bytes{1, 0, 5, 0, 1}));
  std::mt19937 random(5);
  for (int i = 0; i < 5000; ++i) {
    Bytes noise(random() % 40);
    // About a third of the bytes are drawn from 0 to 3, so counts and lengths are often small
    // enough for the readers to get past them.
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random() % 3 == 0 ? random() % 4 : random());
    ASSERT_NO_THROW(readBatch(noise));
    ASSERT_NO_THROW(readTurn(noise));
  }
}

}  // namespace
}  // namespace veldrun::game
