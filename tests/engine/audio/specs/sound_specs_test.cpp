// Sound specs read from a small sound INI: every field, the defaults, and the
// values the INI may get wrong mended on reading.
#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/audio/specs/sound_preflight.h"
#include "engine/audio/specs/sound_specs.h"
#include "engine/data/vfs/mem_archive.h"
#include "engine/data/vfs/virtual_file_system.h"

namespace veldrun::audio {
namespace {

// Parses small INI texts into sound specs and checks them field by field. `readOne` puts a test's
// keys into a single section below these defaults, so a key the test leaves out shows what the
// defaults supply. The later tests cover values out of range, missing sections and missing WAV
// files. Where a warning matters, a LogCapture is created before the code that should log it.
constexpr const char* kDefaults =
    "[Defaults]\nVolume=90\nMinVolume=10\nRange=12\nLimit=3\nType=Normal Screen Local\nPriority=Low\n";

// The keys go last so that they land in [Test]. The lookup uses "test", so section names have to
// match without regard to case. The spec is returned as a copy because `specs` ends with this
// function, and a spec that was not found comes back as a default one.
SoundSpec readOne(const std::string& keys, const std::string& defaults = kDefaults) {
  const IniFile ini(defaults + "[SoundList]\n0=Test\n[Test]\n" + keys);
  const SoundSpecs specs(ini);
  const SoundSpec* spec = specs.find("test");
  return spec ? *spec : SoundSpec{};
}

TEST(SoundSpecs, ReadsEveryField) {
  const SoundSpec spec = readOne(
      "Sounds=$gun1 gun2.WAV\nVolume=70\nDelay=100 250\nPriority=critical\nType=Global Player\n"
      "Control=loop random interrupt attack decay\nFShift=-10 20\nVShift=-5 5\nLimit=2\nLoop=4\nRange=7\n"
      "MinVolume=30\nAttack=1\nDecay=1\n");
  // The leading $ is dropped and .wav is added only where no such ending exists; gun2.WAV keeps
  // its own spelling.
  EXPECT_EQ(spec.sounds, (std::vector<std::string>{"gun1.wav", "gun2.WAV"}));
  EXPECT_EQ(spec.volume, 70);
  EXPECT_EQ(spec.delayMs.min, 100);
  EXPECT_EQ(spec.delayMs.max, 250);
  EXPECT_EQ(spec.priority, SoundPriority::Critical);
  EXPECT_EQ(spec.type, kSoundGlobal | kSoundPlayer);
  // The words of a Control or Type line are combined as bits, so their order in the INI has no
  // effect.
  EXPECT_EQ(spec.control, kControlLoop | kControlRandom | kControlInterrupt | kControlAttack | kControlDecay);
  ASSERT_TRUE(spec.fShift && spec.vShift);
  EXPECT_EQ(spec.fShift->min, -10);
  EXPECT_EQ(spec.fShift->max, 20);
  EXPECT_EQ(spec.vShift->max, 5);
  EXPECT_EQ(spec.limit, 2);
  EXPECT_EQ(spec.loop, 4);
  EXPECT_EQ(spec.range, 7);
  EXPECT_EQ(spec.minVolume, 30);
  EXPECT_EQ(spec.attack, 1);
  EXPECT_EQ(spec.decay, 1);
}

TEST(SoundSpecs, TakesWhatASectionLeavesOutFromTheDefaults) {
  const SoundSpec spec = readOne("Sounds=a\nType=Normal\n");
  EXPECT_EQ(spec.volume, 90);
  EXPECT_EQ(spec.minVolume, 10);
  EXPECT_EQ(spec.range, 12);
  EXPECT_EQ(spec.limit, 3);
  EXPECT_EQ(spec.priority, SoundPriority::Low);
  // No placement named: the defaults' first of Screen, Local, Global is added.
  EXPECT_EQ(spec.type, kSoundNormal | kSoundScreen);
  EXPECT_EQ(readOne("Sounds=a\n").type, kSoundNormal | kSoundScreen | kSoundLocal)
      << "no Type: the defaults'";
}

TEST(SoundSpecs, SplitsSoundLinesAndStopsAtAControlAssignment) {
  struct Case {
    const char* sounds;
    std::vector<std::string> expected;
  };
  // Runs of spaces and tabs separate names, and a lone $ names nothing. From the word Control on,
  // the rest of the line is dropped, with or without a space before the equals sign, so "three" is
  // lost in both such cases. Repeated Sounds[] lines add to one list.
  const Case cases[] = {
      {"Sounds=one  two\tthree", {"one.wav", "two.wav", "three.wav"}},
      {"Sounds=$one two Control=loop three", {"one.wav", "two.wav"}},
      {"Sounds=one Control =loop three", {"one.wav"}},
      {"Sounds=one.wav $", {"one.wav"}},
      {"Sounds[]=one two\nSounds[]=three", {"one.wav", "two.wav", "three.wav"}},
  };
  for (const Case& c : cases) EXPECT_EQ(readOne(std::string(c.sounds) + "\n").sounds, c.expected) << c.sounds;
}

TEST(SoundSpecs, MendsValuesPlaybackCouldNotUse) {
  // The numbers follow the order of the fields after `keys`. Where a row doesn't set a key, its
  // column shows the value from kDefaults, such as 90 for the volume, or 0 for the delay, which
  // kDefaults doesn't set.
  struct Case {
    const char* keys;
    double volume, minVolume, delayMin, delayMax, range;
    std::optional<int> limit;
  };
  // Volumes are clamped to 0 to 100, so 250 becomes 100 and -5 becomes 0. Delay bounds in the
  // wrong order are swapped, and a negative delay becomes 0. A limit below 1 gives way to the
  // default 3. For the range, -2 means unlimited and 0 is kept, but -7 falls back to the default
  // 12, as do values that are not finite.
  const Case cases[] = {
      {"Volume=250\nMinVolume=-20", 100, 0, 0, 0, 12, 3},
      {"Volume=-5\nMinVolume=400", 0, 100, 0, 0, 12, 3},
      {"Delay=500 100", 90, 10, 100, 500, 12, 3},
      {"Delay=-300", 90, 10, 0, 0, 12, 3},
      {"Limit=0", 90, 10, 0, 0, 12, 3},
      {"Limit=-4", 90, 10, 0, 0, 12, 3},
      {"Range=-2", 90, 10, 0, 0, SoundSpec::kUnlimitedRange, 3},
      {"Range=0", 90, 10, 0, 0, 0, 3},
      {"Range=-7", 90, 10, 0, 0, 12, 3},
      {"Volume=Infinity\nRange=NaN", 90, 10, 0, 0, 12, 3},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const SoundSpec spec = readOne(std::string("Sounds=a\n") + c.keys + "\n");
    EXPECT_EQ(spec.volume, c.volume) << c.keys;
    EXPECT_EQ(spec.minVolume, c.minVolume) << c.keys;
    EXPECT_EQ(spec.delayMs.min, c.delayMin) << c.keys;
    EXPECT_EQ(spec.delayMs.max, c.delayMax) << c.keys;
    EXPECT_EQ(spec.range, c.range) << c.keys;
    EXPECT_EQ(spec.limit, c.limit) << c.keys;
  }
  // Defaults without a usable limit leave the spec unlimited; an unusable range falls back to 10 cells.
  const SoundSpec unlimited = readOne("Sounds=a\nLimit=0\n", "[Defaults]\nLimit=0\nRange=-9\n");
  EXPECT_FALSE(unlimited.limit);
  EXPECT_EQ(unlimited.range, 10);
}

TEST(SoundSpecs, WarnsAndHoldsNothingWithoutTheirSections) {
  struct Case {
    const char* ini;
    const char* message;
    size_t specs;
  };
  // Without [Defaults] or [SoundList] no spec is held at all, while a listed name without its
  // section costs just that entry: A is still read, hence the count of 1.
  const Case cases[] = {
      {"[SoundList]\n0=A\n[A]\nSounds=a\n", "Missing sound [Defaults] section. Sounds will not be played.",
       0},
      {"[Defaults]\n[A]\nSounds=a\n", "Missing sound [SoundList] section. Sounds will not be played.", 0},
      {"[Defaults]\n[SoundList]\n0=A\n1=Gone\n[A]\nSounds=a\n", "Missing sound section [Gone]", 1},
  };
  for (const Case& c : cases) {
    // A new capture for each case, made before the specs are read, so a message from an earlier
    // case cannot satisfy this one.
    LogCapture log;
    const SoundSpecs specs{IniFile(c.ini)};
    EXPECT_EQ(specs.size(), c.specs) << c.ini;
    EXPECT_TRUE(log.contains(c.message)) << c.ini;
  }
}

TEST(SoundPreflight, NamesEachReferencedFileThatIsMissingOnce) {
  // "gone" in A and "GONE" in B are the same file without regard to case, so it is reported once.
  const SoundSpecs specs(IniFile(std::string(kDefaults) +
                                 "[SoundList]\n0=A\n1=B\n[A]\nSounds=here gone\n[B]\nSounds=GONE other\n"));
  auto archive = std::make_shared<MemArchive>();
  // Four bytes are no playable WAV, yet the file counts as available: the check looks for its
  // presence and doesn't decode it.
  archive->addFile(VirtualFile::fromBytes(std::string_view("RIFF"), "here.wav"));
  VirtualFileSystem files;
  files.addArchive(archive, "sounds.mix");
  LogCapture log;
  EXPECT_EQ(checkSoundFiles(specs, files), (std::vector<std::string>{"gone.wav", "other.wav"}));
  EXPECT_TRUE(log.contains("2 referenced WAV file(s) are unavailable"));
}

}  // namespace
}  // namespace veldrun::audio
