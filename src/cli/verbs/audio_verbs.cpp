// `veldrun audio play SPEC ... -o OUT.wav` and `veldrun audio music THEME
// --seconds S -o OUT.wav`: the content's sounds and music rendered offline
// into WAV files, with their levels, for checks and for modders.
#include <cmath>
#include <iostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "cli/verbs/verbs.h"
#include "common/numbers.h"
#include "common/text.h"
#include "common/worker_pool.h"
#include "engine/app/prefs/audio_prefs.h"
#include "engine/app/startup/content_start.h"
#include "engine/audio/offline/offline_render.h"
#include "engine/audio/offline/wav_writer.h"
#include "engine/audio/service/audio_service.h"
#include "engine/audio/world/world_sounds.h"
#include "shell/startup_housekeeping.h"

namespace veldrun::cli {

namespace {

using Json = nlohmann::ordered_json;

// Sounds are rendered until they end, for at most this long.
constexpr double kLongestSoundSeconds = 30;
// The longest render asked for.
constexpr double kLongestRenderSeconds = 3600;
// A looping sound without --seconds is rendered this long.
constexpr double kLoopSeconds = 5;

// Empty strings and a zero `seconds` mean that the option was not given; runPlay tests for them to
// choose its defaults.
struct PlayOptions {
  std::string spec;
  std::string at;
  std::string view;
  int repeat = 1;
  double seconds = 0;
  std::string channel;
  std::string output;
  bool json = false;
};

// Unlike PlayOptions, `seconds` has a real default here, because runMusic does not wait for the
// music to end.
struct MusicOptions {
  std::string theme;
  double seconds = 10;
  std::string output;
  bool json = false;
};

// Bad input: exit 2, with {"error"} under --json.
int badInput(bool json, const std::string& message) {
  // The JSON error goes to standard output, where the result would have been, so a script reads
  // one stream in both cases. Plain messages go to standard error.
  if (json) {
    std::cout << Json{{"error", message}}.dump() << "\n";
  } else {
    std::cerr << "veldrun: " << message << "\n";
  }
  return kExitUsage;
}

// Gives exactly `count` finite numbers or nothing, so callers can index the result without
// checking its size. With a count of 2, "10,20" gives {10, 20}, while "10,20,30" and "10,x" both
// give nullopt.
std::optional<std::vector<double>> numbersOf(std::string_view text, size_t count) {
  std::vector<double> numbers;
  for (std::string_view part : text::split(text, ',')) {
    const std::optional<double> number = num::parseNumber(part);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    numbers.push_back(*number);
  }
  if (numbers.size() != count) return std::nullopt;
  return numbers;
}

// The scene of an offline play: one view, player 0 listening, everything explored.
class FixedScene final : public audio::SoundScene {
 public:
  explicit FixedScene(audio::SoundView view) : view_(view) {}
  std::optional<audio::SoundView> view() const override { return view_; }
  int localPlayer() const override { return 0; }
  bool isExplored(const audio::WorldPoint&) const override { return true; }
  // The scene has no objects, so a sound can be placed only by a point, not by an object id.
  std::optional<audio::WorldPoint> objectPosition(uint32_t) const override { return std::nullopt; }

 private:
  audio::SoundView view_;
};

// The content, loaded as the program starts without a window.
struct LoadedAudio {
  // Members are initialised in the order they are declared, and each step needs the earlier ones:
  // housekeeping takes the app data, the content loads after that, and the service uses the mixer
  // and the loaded content. Reordering the fields below would break this.
  explicit LoadedAudio(const GlobalOptions& global)
      : appData(global.dataDir),
        lock(shell::runStartupHousekeeping(appData)),
        content(app::ContentStart::run(appData, WorkerPool::shared())),
        service(mixer, audio::audioContentOf(content->engine(), &content->rules().getRules().ini), nullptr,
                1) {}

  shell::AppData appData;
  // Declared before the content, so it is obtained before loading starts and destroyed only after
  // the content and the service are gone.
  shell::AppDataLock lock;
  std::unique_ptr<app::ContentStart> content;
  audio::Mixer mixer;
  audio::AudioService service;
};

// Renders into the WAV file until `keepGoing` says no or `seconds` pass.
audio::LevelStats renderTo(LoadedAudio& loaded, const std::string& output, double seconds,
                           const std::function<bool()>& keepGoing) {
  audio::WavWriter writer(output, loaded.mixer.sampleRate());
  audio::LevelMeter meter;
  double nowMs = 0;
  // The length of one mixer block in milliseconds. If a block had 480 frames at 48000 Hz, this
  // would be 10.
  const double blockMs = 1000.0 * audio::Mixer::kBlockFrames / loaded.mixer.sampleRate();
  // The limit is passed in frames: 2 seconds at 48000 Hz make 96000. The saturating cast keeps an
  // oversized product within the range of the integer type.
  audio::renderOffline(loaded.mixer, num::saturatingCast<uint64_t>(seconds * loaded.mixer.sampleRate()),
                       {.beforeBlock =
                            [&] {
                              // The service's clock follows the rendered audio, not real time, so
                              // the result does not depend on how fast the machine renders. The
                              // first block sees time 0, and each later one sees one block more.
                              loaded.service.update(nowMs);
                              nowMs += blockMs;
                            },
                        .keepGoing = keepGoing,
                        .sink =
                            [&](std::span<const float> block) {
                              // The file and the meter receive the same block, so the reported
                              // levels describe the samples handed to the writer.
                              writer.write(block);
                              meter.add(block);
                            }});
  writer.close();
  return meter.stats();
}

// The length is worked out from the frames measured, not from the time asked for, so a render that
// stopped early reports its real duration.
Json levelsJson(const audio::LevelStats& levels, int sampleRate) {
  return {{"peak", levels.peak},
          {"rms", levels.rms},
          {"peakDb", audio::decibels(levels.peak)},
          {"rmsDb", audio::decibels(levels.rms)},
          {"seconds", static_cast<double>(levels.frames) / sampleRate}};
}

// The options are checked before LoadedAudio is built, so a mistyped place, view or channel fails
// without loading any content.
int runPlay(const GlobalOptions& global, const PlayOptions& options) {
  std::optional<audio::WorldPoint> at;
  if (!options.at.empty()) {
    const std::optional<std::vector<double>> numbers = numbersOf(options.at, 2);
    if (!numbers) return badInput(options.json, "--at takes RX,RY");
    at = audio::WorldPoint{(*numbers)[0], (*numbers)[1], 0};
  }
  std::optional<audio::SoundView> view;
  if (!options.view.empty()) {
    const std::optional<std::vector<double>> numbers = numbersOf(options.view, 4);
    // A negative width or height is refused, while zero is accepted.
    if (!numbers || (*numbers)[2] < 0 || (*numbers)[3] < 0)
      return badInput(options.json, "--view takes RX,RY,W,H");
    view = audio::SoundView{{(*numbers)[0], (*numbers)[1], 0}, (*numbers)[2], (*numbers)[3]};
  }
  std::optional<audio::ChannelType> channel;
  // The assignment inside the condition is intended: a known name fills `channel`, and an unknown
  // one ends in the error. When no name is given it stays empty, which later means the world's own
  // choice.
  if (!options.channel.empty() && !(channel = audio::channelFromName(options.channel)))
    return badInput(options.json, "unknown channel " + options.channel);
  try {
    LoadedAudio loaded(global);
    const audio::SoundSpec* spec = loaded.service.resolve(options.spec);
    if (!spec) return badInput(options.json, "no sound " + options.spec);
    audio::AudioSystem& system = loaded.service.system();

    // Placed in the world when a place or a view is given; the view is
    // centred on the sound unless given.
    const bool placed = at || view;
    // With --at 10,20 alone, the view is 1280x720 around cell 10,20. With neither option the scene
    // still needs a view, so it gets one around a default point.
    FixedScene scene(view.value_or(audio::SoundView{at.value_or(audio::WorldPoint{}), 1280, 720}));
    audio::WorldSounds world(system, scene);
    const audio::ChannelType playedOn = channel.value_or(audio::worldChannelOf(*spec));
    std::vector<audio::SoundHandle> handles;
    for (int n = 0; n < options.repeat; ++n) {
      std::optional<audio::SoundHandle> handle;
      // A named channel wins over placement: the sound then goes straight to the audio system,
      // even when --at or --view was given. With --view alone, the anchor's point stays empty.
      if (placed && !channel) {
        handle = world.playEffect(*spec, {.anchor = {.point = at, .objectId = std::nullopt},
                                          .player = 0,
                                          .gain = 1,
                                          .loopGain = 1,
                                          .needsExplored = false});
      } else {
        handle = system.play(*spec, playedOn);
      }
      // A request may yield no handle, so "played" can be lower than the repeat count.
      if (handle) handles.push_back(*handle);
    }
    // Read before rendering, because a sound that has ended may no longer have a volume or pan to
    // report. Only the first handle is asked, so repeats do not show up in these two values.
    const double volume = handles.empty() ? 0 : system.volumeOf(handles.front()).value_or(0);
    const double pan = handles.empty() ? 0 : system.panOf(handles.front()).value_or(0);
    // --seconds 2 renders 2 seconds, a looping sound without it 5, and any other sound at most 30.
    const double seconds = options.seconds > 0 ? options.seconds
                           : spec->loops()     ? kLoopSeconds
                                               : kLongestSoundSeconds;
    // With --seconds the render goes on for the full time even after the sound has ended. Without
    // it, rendering stops as soon as nothing plays, so the chosen time is only an upper limit.
    const audio::LevelStats levels =
        renderTo(loaded, options.output, seconds, [&] { return options.seconds > 0 || system.anyPlaying(); });

    Json out = {{"spec", spec->name},       {"channel", audio::channelName(playedOn)},
                {"volume", volume},         {"pan", pan},
                {"played", handles.size()}, {"peak", levels.peak},
                {"rms", levels.rms},        {"file", options.output}};
    // Merging replaces "peak" and "rms" with the same values and adds the decibel levels and the
    // length.
    out.update(levelsJson(levels, loaded.mixer.sampleRate()));
    if (options.json) {
      std::cout << out.dump() << "\n";
    } else {
      std::cout << fmt::format(
          "{} on {}: {} of {} played at volume {:.3f}, pan {:.3f}; peak {:.1f} dB, rms {:.1f} dB, "
          "{:.2f} s written to {}\n",
          spec->name, audio::channelName(playedOn), handles.size(), options.repeat, volume, pan,
          audio::decibels(levels.peak), audio::decibels(levels.rms),
          static_cast<double>(levels.frames) / loaded.mixer.sampleRate(), options.output);
    }
    return kExitOk;
  } catch (const std::exception& e) {
    // Under --json, exceptions go through badInput as well, so the caller still gets an {"error"}
    // object, with the usage exit code.
    return options.json ? badInput(true, e.what()) : failWith(e.what());
  }
}

int runMusic(const GlobalOptions& global, const MusicOptions& options) {
  try {
    LoadedAudio loaded(global);
    audio::MusicPlayer* music = loaded.service.music();
    if (!music) return badInput(options.json, "there is no music folder");
    // The text is taken as a theme name unless it matches one of the two playlist modes, whatever
    // its case: "normalshuffle" selects the shuffled playlist.
    audio::MusicType type = options.theme;
    if (text::equalsIgnoreCase(options.theme, "Normal")) type = audio::PlaylistMode::Normal;
    if (text::equalsIgnoreCase(options.theme, "NormalShuffle")) type = audio::PlaylistMode::NormalShuffle;
    music->play(type);
    // Whether the theme exists is learned by trying to play it. This is tested before renderTo
    // creates the writer.
    if (!music->isPlaying())
      return badInput(options.json, "the theme " + options.theme + " cannot be played");
    std::vector<std::string> heard;
    const audio::LevelStats levels = renderTo(loaded, options.output, options.seconds, [&] {
      // Runs as the render's keepGoing check and notes the theme whenever it differs from the last
      // one noted. A playlist that plays A, B, A is listed as all three, but A played twice in a
      // row appears once.
      if (music->currentTheme() && (heard.empty() || heard.back() != *music->currentTheme()))
        heard.push_back(*music->currentTheme());
      // Music is never stopped early; the requested time alone decides the length.
      return true;
    });
    Json out = {{"theme", options.theme}, {"themes", heard}, {"file", options.output}};
    out.update(levelsJson(levels, loaded.mixer.sampleRate()));
    if (options.json) {
      std::cout << out.dump() << "\n";
    } else {
      std::cout << fmt::format("{}: peak {:.1f} dB, rms {:.1f} dB, {:.2f} s written to {}\n", options.theme,
                               audio::decibels(levels.peak), audio::decibels(levels.rms), options.seconds,
                               options.output);
    }
    return kExitOk;
  } catch (const std::exception& e) {
    return options.json ? badInput(true, e.what()) : failWith(e.what());
  }
}

}  // namespace

void registerAudioVerbs(VerbRegistry& verbs) {
  // The parser fills these options after this function has returned, so they live in shared
  // pointers that the action below keeps alive. `verbs` is captured by reference and must outlive
  // the action.
  auto play = std::make_shared<PlayOptions>();
  auto music = std::make_shared<MusicOptions>();
  // Holds the name of the chosen subcommand. Each subcommand's callback sets it, and the one
  // action shared by both picks the runner from it.
  auto which = std::make_shared<std::string>();
  CLI::App* audio = verbs.add(
      "audio", "Render the content's sounds and music into WAV files", [&verbs, play, music, which] {
        return *which == "music" ? runMusic(verbs.global(), *music) : runPlay(verbs.global(), *play);
      });
  audio->require_subcommand(1);

  CLI::App* playVerb =
      audio->add_subcommand("play", "Render a sound spec (or a sound key) as the game plays it");
  playVerb->add_option("spec", play->spec, "The sound spec of the sound INI, or an [AudioVisual] sound key")
      ->required();
  playVerb->add_option("--at", play->at, "Place the sound at map cell RX,RY");
  playVerb->add_option("--view", play->view,
                       "The view: the map cell RX,RY at its centre and its size W,H in screen pixels "
                       "(default: 1280x720 centred on the sound)");
  playVerb->add_option("--repeat", play->repeat, "Ask for the sound this many times at once")
      ->check(CLI::Range(1, 64));
  // The lower bound also keeps a given time apart from 0, which runPlay reads as "not given".
  playVerb->add_option("--seconds", play->seconds, "Render this long (default: until the sound ends)")
      ->check(CLI::Range(0.001, kLongestRenderSeconds));
  playVerb->add_option("--channel", play->channel,
                       "Play on this mixer channel (default: as the world plays it)");
  playVerb->add_option("-o,--output", play->output, "The WAV file to write")->required();
  playVerb->add_flag("--json", play->json, "Print the result as one JSON object");
  playVerb->callback([which] { *which = "play"; });

  CLI::App* musicVerb =
      audio->add_subcommand("music", "Render a music theme (or Normal, NormalShuffle: the playlist)");
  musicVerb->add_option("theme", music->theme, "A theme of the theme INI, or Normal / NormalShuffle")
      ->required();
  musicVerb->add_option("--seconds", music->seconds, "Render this long (default 10)")
      ->check(CLI::Range(0.001, kLongestRenderSeconds));
  musicVerb->add_option("-o,--output", music->output, "The WAV file to write")->required();
  musicVerb->add_flag("--json", music->json, "Print the result as one JSON object");
  musicVerb->callback([which] { *which = "music"; });
}

}  // namespace veldrun::cli
