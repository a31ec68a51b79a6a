#include "common/fnv1a.h"

#include <gtest/gtest.h>

namespace veldrun {
namespace {

TEST(Fnv1a32, BytesAndWholeWords) {
  EXPECT_EQ(Fnv1a32().value(), 2166136261u);
  EXPECT_EQ(Fnv1a32().addBytes("a").value(), 0xE40C292Cu);  // the published FNV-1a test vector
  EXPECT_EQ(Fnv1a32().addBytes("foobar").value(), 0xBF9CF968u);
  // Whole words are folded in one step, unlike their bytes.
  EXPECT_NE(Fnv1a32().addWord(0x01020304).value(), Fnv1a32().addWordBytes(0x01020304).value());
  EXPECT_EQ(Fnv1a32().addWord(0x61).value(), Fnv1a32().addBytes("a").value());
}

}  // namespace
}  // namespace veldrun
