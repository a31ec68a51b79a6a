// `veldrun audio play` and `veldrun audio music` on the demo content, with an
// audio driver that cannot open: they render to files all the same, and the
// JSON tells what was played and how loud it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/process.h"
#include "support/test_paths.h"

namespace veldrun {
namespace {

struct AudioRun {
  int exitCode;
  nlohmann::json json;
  std::string output;
};

// Runs `veldrun audio ARGS --json` on the data folder; the log goes to a file beside it.
AudioRun runAudio(const testing::TempDir& temp, const std::string& arguments) {
  const testing::ProcessResult result = testing::runCommand(
      "(SDL_AUDIODRIVER=no-such-driver " + std::string(VELDRUN_EXECUTABLE) + " --data-dir " +
      (temp / "data").string() + " audio " + arguments + " --json 2>>" + (temp / "log.txt").string() + ")");
  return {result.exitCode, nlohmann::json::parse(result.output, nullptr, false), result.output};
}

bool isWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char head[12] = {};
  in.read(head, sizeof head);
  return std::string(head, 4) == "RIFF" && std::string(head + 8, 4) == "WAVE";
}

TEST(AudioVerbs, RenderSoundsAsTheGamePlacesThem) {
  testing::TempDir temp;
  const std::string wav = (temp / "click.wav").string();
  const AudioRun click = runAudio(temp, "play MenuClick -o " + wav);
  ASSERT_EQ(click.exitCode, 0) << click.output;
  for (const char* key : {"spec", "channel", "volume", "pan", "played", "peak", "rms"})
    EXPECT_TRUE(click.json.contains(key)) << key << " in " << click.output;
  EXPECT_EQ(click.json["spec"], "MenuClick");
  EXPECT_EQ(click.json["played"], 1);
  EXPECT_DOUBLE_EQ(click.json["volume"].get<double>(), 0.8);
  EXPECT_GT(click.json["peak"].get<double>(), 0.01);
  EXPECT_LT(click.json["peak"].get<double>(), 1.0);
  EXPECT_TRUE(isWav(wav));

  // Limit 1: three requests at once play one.
  const AudioRun ticks = runAudio(temp, "play CreditTickUp --repeat 3 -o " + (temp / "ticks.wav").string());
  EXPECT_EQ(ticks.json["played"], 1) << ticks.output;

  struct Placed {
    const char* arguments;
    int played;
    double volume;
    double pan;
  };
  // The demo's weapons are Local (range 10: silent from 14.1 cells on); clicks are Screen sounds.
  const Placed placed[] = {
      {"RifleReport --at 60,50 --view 50,50,1280,720", 1, 0.9 * 0.5, 0},
      {"RifleReport --at 80,50 --view 50,50,1280,720", 0, 0, 0},
      {"MenuClick --at 58,50 --view 50,50,1280,720", 1, 0.8, 240.0 / 640},
      {"MenuClick --at 50,58 --view 50,50,1280,720", 1, 0.8, -240.0 / 640},
  };
  for (const Placed& p : placed) {
    const AudioRun run =
        runAudio(temp, std::string("play ") + p.arguments + " -o " + (temp / "placed.wav").string());
    ASSERT_EQ(run.exitCode, 0) << p.arguments << ": " << run.output;
    EXPECT_EQ(run.json["played"], p.played) << p.arguments;
    EXPECT_NEAR(run.json["volume"].get<double>(), p.volume, 1e-9) << p.arguments;
    EXPECT_NEAR(run.json["pan"].get<double>(), p.pan, 1e-9) << p.arguments;
  }

  const AudioRun unknown = runAudio(temp, "play NoSuchSound -o " + (temp / "x.wav").string());
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_TRUE(unknown.json.contains("error")) << unknown.output;
  EXPECT_EQ(runAudio(temp, "play MenuClick --at 1 -o " + (temp / "x.wav").string()).exitCode, 2);
}

TEST(AudioVerbs, RenderAMusicThemeForTheSecondsAsked) {
  testing::TempDir temp;
  const std::string wav = (temp / "music.wav").string();
  const AudioRun music = runAudio(temp, "music VELDBATL --seconds 2 -o " + wav);
  ASSERT_EQ(music.exitCode, 0) << music.output;
  EXPECT_EQ(music.json["themes"], nlohmann::json::array({"VELDBATL"}));
  EXPECT_DOUBLE_EQ(music.json["seconds"].get<double>(), 2);
  EXPECT_GT(music.json["peak"].get<double>(), 0.01);
  EXPECT_LT(music.json["peak"].get<double>(), 1.0);
  EXPECT_EQ(std::filesystem::file_size(wav), 44u + 2 * 44100 * 4);
  EXPECT_EQ(runAudio(temp, "music NoSuchTheme -o " + wav).exitCode, 2);
}

}  // namespace
}  // namespace veldrun
