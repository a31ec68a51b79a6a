// The demo content's own sounds and music rendered offline through the whole
// audio service: the levels are the source's times the spec volume, the
// channel and Master (and the centre pan), within 0.5 dB, and nothing clips.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "demo/sounds/sound_catalog.h"
#include "demo/sounds/sound_files.h"
#include "engine/audio/music/memory_folder.h"
#include "engine/audio/offline/offline_render.h"
#include "engine/audio/service/audio_service.h"
#include "engine/data/formats/audio/audio_bag_file.h"
#include "engine/data/formats/audio/wav_file.h"
#include "engine/data/vfs/virtual_file_system.h"
#include "engine/storage/theme_converter.h"

namespace veldrun::audio {
namespace {

// Renders the demo's sounds and one theme through a real AudioService and Mixer, and compares the
// RMS level of the output with one computed from the source samples. The suite builds the sound
// files and the MP3 tracks once, and each test mounts them in its own file system and service. A
// sound's source is read back through the archive the service plays from, while the music's source
// is the WAV the MP3 was made from.
const double kCentre = std::numbers::sqrt2 / 2;  // a mono sound's gain on each side at pan 0

// Throws on an unknown name, so a missing demo file ends the test with that name in the message.
// The result refers into `files` and is valid only as long as that list.
const demo::ContentFile& fileNamed(const demo::ContentFiles& files, std::string_view name) {
  for (const demo::ContentFile& file : files) {
    if (file.name == name) return file;
  }
  throw std::runtime_error("the demo has no " + std::string(name));
}

std::string textOf(const demo::ContentFile& file) {
  return {file.bytes.begin(), file.bytes.end()};
}

// Stride and offset pick one channel out of interleaved samples: (2, 0) reads the left side of a
// stereo render and (2, 1) the right, while the defaults read a mono source whole. An empty span
// gives 0 instead of dividing by zero.
double rmsOf(std::span<const float> samples, size_t stride = 1, size_t offset = 0) {
  double sum = 0;
  size_t count = 0;
  for (size_t i = offset; i < samples.size(); i += stride, ++count) sum += double(samples[i]) * samples[i];
  return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

// The demo's sound files mounted as the program mounts them, and its theme
// tracks as the music folder's MP3s.
class DemoSounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Must come before the loop below, which takes each track's WAV from this list to convert it.
    files_ = new demo::ContentFiles(demo::soundFiles());
    music_ = std::make_shared<testing::MemoryFolder>();
    for (const demo::ThemeTrack& track : demo::demoThemeTracks())
      music_->files[track.sound + ".mp3"] = convertWavToMp3(fileNamed(*files_, track.sound + ".wav").bytes);
  }
  static void TearDownTestSuite() {
    delete files_;
    files_ = nullptr;
    music_.reset();
  }

  void SetUp() override {
    // The archive is built from the bag and its index together, and is mounted before the service
    // is made, since the content handed to the service points at this file system.
    vfs_.addArchive(
        makeAudioBagArchive(VirtualFile::fromBytes(fileNamed(*files_, "audio.bag").bytes, "audio.bag"),
                            VirtualFile::fromBytes(fileNamed(*files_, "audio.idx").bytes, "audio.idx")),
        "audio.bag");
    AudioContent content;
    content.soundIni = IniFile(textOf(fileNamed(*files_, "sound.ini")));
    content.evaIni = IniFile(textOf(fileNamed(*files_, "eva.ini")));
    content.themeIni = IniFile(textOf(fileNamed(*files_, "theme.ini")));
    content.files = &vfs_;
    content.musicFolder = music_;
    service_ = std::make_unique<AudioService>(mixer_, std::move(content), nullptr, 1);
  }

  // Renders until every sound ended (or `seconds`), keeping the stereo output.
  std::vector<float> render(double seconds, bool untilQuiet) {
    std::vector<float> out;
    // The service is updated ahead of each block, and the sink appends the block to the result.
    // With `untilQuiet` false the render runs for the full time; with true it stops early once
    // nothing plays, and `seconds` is only the upper limit.
    renderOffline(
        mixer_, static_cast<uint64_t>(seconds * mixer_.sampleRate()),
        {.beforeBlock = [this] { service_->update(0); },
         .keepGoing = [&] { return !untilQuiet || service_->system().anyPlaying(); },
         .sink = [&](std::span<const float> block) { out.insert(out.end(), block.begin(), block.end()); }});
    return out;
  }

  // Copies the samples out, because the decoded buffer is let go when this returns.
  std::vector<float> sourceOf(std::string_view wav) {
    WavFile file(vfs_.openFile(wav));
    const SharedPcm pcm = pcmFromWav(file.getData());
    return {pcm->samples().begin(), pcm->samples().end()};
  }

  static demo::ContentFiles* files_;
  static std::shared_ptr<testing::MemoryFolder> music_;
  // Members are destroyed in reverse order, so the service goes before the mixer and the file
  // system it was given. Keep it declared last.
  VirtualFileSystem vfs_;
  Mixer mixer_;
  std::unique_ptr<AudioService> service_;
};

demo::ContentFiles* DemoSounds::files_ = nullptr;
std::shared_ptr<testing::MemoryFolder> DemoSounds::music_;

TEST_F(DemoSounds, PlayAtTheSpecAndChannelVolumes) {
  struct Case {
    const char* spec;
    ChannelType channel;
  };
  // A click, a weapon report, a stored-as-ADPCM voice, an explosion and the announcer's channel.
  const Case cases[] = {
      {"MenuClick", ChannelType::Ui},
      {"CannonReport", ChannelType::Effect},
      {"AlliedSoldierSelect", ChannelType::Voice},
      {"ExplosionLarge", ChannelType::Effect},
      {"UnitCreated", ChannelType::CreditTicks},
  };
  // Default settings supply the expected gains, which works as long as no test here changes the
  // fixture mixer's volumes.
  const MixerSettings mixer;
  for (const Case& c : cases) {
    const SoundSpec* spec = service_->specs().find(c.spec);
    ASSERT_TRUE(spec) << c.spec;
    ASSERT_TRUE(service_->play(c.spec, c.channel)) << c.spec;
    const std::vector<float> out = render(5, true);
    const std::vector<float> source = sourceOf(spec->sounds.front());
    // The spec's volume is a percentage, hence the division by 100; the channel, Master and
    // centre-pan gains then multiply it. The centre pan alone takes off about 3 dB.
    const double expected = rmsOf(source) * spec->volume / 100 * mixer.gain(c.channel) *
                            mixer.gain(ChannelType::Master) * kCentre;
    // Over the sound's own length at the output rate (twice the source's frames).
    const std::vector<float> heard(
        out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(out.size(), source.size() * 4)));
    EXPECT_NEAR(decibels(rmsOf(heard, 2, 0)), decibels(expected), 0.5) << c.spec;
    EXPECT_NEAR(rmsOf(heard, 2, 0), rmsOf(heard, 2, 1), 1e-6) << c.spec << ": centred";
    LevelMeter meter;
    meter.add(out);
    EXPECT_LT(meter.stats().peak, 1.0) << c.spec;
  }
}

TEST_F(DemoSounds, MusicPlaysAtTheMusicChannelsVolume) {
  service_->playMusic(std::string("VELDBATL"));
  // The track is not waited for: the render takes a fixed ten seconds, to match the stretch of
  // source measured below.
  const std::vector<float> out = render(10, false);
  const SharedPcm track = pcmFromWav(fileNamed(*files_, "veldbatl.wav").bytes);
  const MixerSettings mixer;
  // Ten seconds of a mono track at 22050 samples a second. The track has to be at least that long,
  // or the range would run past its end.
  const std::vector<float> firstTenSeconds(track->samples().begin(), track->samples().begin() + 10 * 22050);
  const double expected =
      rmsOf(firstTenSeconds) * mixer.gain(ChannelType::Music) * mixer.gain(ChannelType::Master) * kCentre;
  EXPECT_NEAR(decibels(rmsOf(out, 2, 0)), decibels(expected), 0.5);
  LevelMeter meter;
  meter.add(out);
  EXPECT_LT(meter.stats().peak, 1.0);
  // A floor of 0.01, or -40 dB, shows that the peak limit was not met by mere silence.
  EXPECT_GT(meter.stats().peak, 0.01);
}

}  // namespace
}  // namespace veldrun::audio
