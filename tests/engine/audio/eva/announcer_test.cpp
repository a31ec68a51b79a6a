// The announcer: lines from a small eva.ini, spoken one at a time in the
// queue's order.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "common/log.h"
#include "engine/audio/eva/announcer.h"
#include "engine/audio/fake_sound_player.h"

namespace veldrun::audio {
namespace {

using testing::FakeSoundPlayer;

// Runs a small eva.ini through three layers: the specs parsed from it, the queue that decides
// which line comes next, and the announcer that plays lines through a recording player. Times are
// plain millisecond arguments, so the tests move the clock by hand. The INI is uneven on purpose
// of the cases below: EVA_Missing is listed without a section, and EVA_UnitReady alone has a
// Russian sound. A line goes from say() to the player or the queue, and update() starts the next
// one after the current sound has ended.
const IniFile kEva(
    "[EVATypes]\n0=Allied\n1=Russian\n"
    "[DialogList]\n0=EVA_UnitReady\n1=EVA_LowPower\n2=EVA_BaseUnderAttack\n3=EVA_Nuke\n4=EVA_Missing\n"
    "[EVA_UnitReady]\nPriority=Normal\nType=Queue\nText=EVA:UnitReady\nAllied=ceva001\nRussian=csov001\n"
    "[EVA_LowPower]\nPriority=Low\nType=Queue\nText=EVA:LowPower\nAllied=ceva002\n"
    "[EVA_BaseUnderAttack]\nPriority=High\nType=Queue\nAllied=ceva003\n"
    "[EVA_Nuke]\nPriority=Critical\nType=Interrupt\nAllied=ceva004\n");

TEST(EvaSpecs, ReadsTheLinesAndTheirVoices) {
  LogCapture log;
  const EvaSpecs lines(kEva);
  // Five lines are listed, but the one without a section is left out with a warning.
  EXPECT_EQ(lines.size(), 4u);
  EXPECT_TRUE(log.contains("Missing announcer section [EVA_Missing]"));
  const EvaLine* ready = lines.find("eva_unitready");
  ASSERT_TRUE(ready);
  EXPECT_EQ(ready->text, "EVA:UnitReady");
  // Voices are found whatever the case of the tag, and the sound name gains the .wav ending.
  EXPECT_EQ(*ready->voices.find("russian"), "csov001.wav");
  EXPECT_FALSE(ready->interrupts);
  EXPECT_TRUE(lines.find("EVA_Nuke")->interrupts);
  EXPECT_EQ(lines.voiceTags(), (std::vector<std::string>{"Allied", "Russian"}));
}

TEST(AnnouncerQueue, OrdersByPriorityThenArrivalDropsRepeatsAndStaleNews) {
  AnnouncerQueue queue;
  EXPECT_TRUE(queue.push({"A", SoundPriority::Low, 0}, std::nullopt));
  EXPECT_TRUE(queue.push({"B", SoundPriority::High, 0}, std::nullopt));
  EXPECT_TRUE(queue.push({"C", SoundPriority::Low, 0}, std::nullopt));
  // Repeats are recognised without regard to case, so "a" counts as the waiting "A".
  EXPECT_FALSE(queue.push({"a", SoundPriority::Low, 0}, std::nullopt)) << "already waiting";
  // The second argument is the line being spoken now, which is refused just as a waiting one is.
  EXPECT_FALSE(queue.push({"S", SoundPriority::Low, 0}, std::string("S"))) << "speaking now";
  EXPECT_EQ(queue.next(10)->line, "B");
  EXPECT_EQ(queue.next(10)->line, "A");
  // C arrived at 0 and is now 10 ms past the longest wait. It is dropped here, which leaves the
  // queue empty for the capacity check below.
  EXPECT_FALSE(queue.next(10 + AnnouncerQueue::kMaxWaitMs)) << "C waited too long";

  for (size_t i = 0; i < AnnouncerQueue::kCapacity; ++i)
    EXPECT_TRUE(queue.push({fmt::format("N{}", i), SoundPriority::Normal, 0}, std::nullopt));
  EXPECT_FALSE(queue.push({"Late", SoundPriority::Low, 0}, std::nullopt)) << "full of more important lines";
  EXPECT_TRUE(queue.push({"Urgent", SoundPriority::Critical, 0}, std::nullopt));
  EXPECT_EQ(queue.waiting().size(), AnnouncerQueue::kCapacity);
  EXPECT_EQ(queue.waiting().front().line, "Urgent");
  // Urgent took the place of the last arrival, N(kCapacity - 1), so the line before that one now
  // closes the queue.
  EXPECT_EQ(queue.waiting().back().line, fmt::format("N{}", AnnouncerQueue::kCapacity - 2))
      << "the newest of the least important made room";
}

TEST(Announcer, SpeaksOneLineAtATimeInTheChosenVoice) {
  FakeSoundPlayer player;
  const EvaSpecs lines(kEva);
  Announcer announcer(player, lines, "Allied");
  // Nothing is speaking yet, so this line starts at once despite its low priority; the next two
  // have to wait. The player numbers its sounds from 1.
  EXPECT_TRUE(announcer.say("EVA_LowPower", 0));
  EXPECT_TRUE(announcer.say("EVA_UnitReady", 0));
  EXPECT_TRUE(announcer.say("EVA_BaseUnderAttack", 0));
  ASSERT_EQ(player.plays.size(), 1u);
  EXPECT_EQ(player.plays.at(1).sounds, std::vector<std::string>{"ceva002.wav"});
  EXPECT_EQ(player.plays.at(1).options.channel, ChannelType::Voice);

  player.finish(1);
  announcer.update(100);
  EXPECT_EQ(player.plays.size(), 1u) << "a short pause between lines";
  // The update at 100 finds the sound ended but starts nothing; the next line starts once kGapMs
  // has gone by.
  announcer.update(100 + Announcer::kGapMs);
  ASSERT_EQ(player.plays.size(), 2u);
  EXPECT_EQ(player.plays.at(2).spec, "EVA_BaseUnderAttack") << "the more important line first";

  EXPECT_TRUE(announcer.say("EVA_Nuke", 400));
  EXPECT_FALSE(player.plays.at(2).playing) << "an interrupting line cuts the current one off";
  EXPECT_EQ(announcer.speaking(), "EVA_Nuke");
  EXPECT_EQ(announcer.queue().waiting().size(), 1u) << "the waiting line still waits";

  LogCapture log;
  announcer.setVoice("Russian");
  // EVA_LowPower has an Allied sound but no Russian one, so it is refused with a warning. The
  // unknown line below is refused as well.
  EXPECT_FALSE(announcer.say("EVA_LowPower", 500));
  EXPECT_TRUE(log.contains("has no sound for the voice Russian"));
  EXPECT_FALSE(announcer.say("EVA_Unknown", 500));
}

}  // namespace
}  // namespace veldrun::audio
