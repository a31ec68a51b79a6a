// The demo's synthesiser: notes sound at their pitch and loudness for their
// length, glides move the pitch, and noise stays within full scale.
#include <gtest/gtest.h>

#include <algorithm>

#include "demo/sounds/synth.h"

namespace veldrun::demo {
namespace {

int zeroCrossings(const std::vector<int16_t>& samples, size_t from, size_t to) {
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
  return crossings;
}

TEST(Synth, NotesHaveTheirPitchLoudnessAndLength) {
  const std::vector<int16_t> tone = renderNotes({{.startMs = 0, .lengthMs = 1000, .hz = 440, .level = 50}});
  ASSERT_EQ(tone.size(), static_cast<size_t>(kSampleRate));
  EXPECT_NEAR(zeroCrossings(tone, 0, tone.size()), 880, 2);
  const int16_t peak = *std::max_element(tone.begin(), tone.end());
  EXPECT_NEAR(peak, 32767 / 2, 200);

  // A glide from 200 Hz to 800 Hz averages 350 Hz over its first half, 650 Hz over its second.
  const std::vector<int16_t> glide = renderNotes({{.lengthMs = 1000, .hz = 200, .endHz = 800}});
  EXPECT_NEAR(zeroCrossings(glide, 0, glide.size() / 2), 350, 4);
  EXPECT_NEAR(zeroCrossings(glide, glide.size() / 2, glide.size()), 650, 4);

  // Mixed notes are clipped, never wrapped.
  const std::vector<int16_t> loud = renderNotes(
      {{.hz = 100, .level = 100, .wave = Wave::Square}, {.hz = 100, .level = 100, .wave = Wave::Square}});
  EXPECT_EQ(*std::max_element(loud.begin(), loud.end()), 32767);
  EXPECT_EQ(*std::min_element(loud.begin(), loud.end()), -32768);
  EXPECT_EQ(renderNotes({{.startMs = 50, .lengthMs = 10}}).size(),
            static_cast<size_t>(kSampleRate * 50 / 1000 + kSampleRate * 10 / 1000));
}

}  // namespace
}  // namespace veldrun::demo
