// WorldSounds: the sounds of one match placed in the world. The game screen
// supplies the view, the local player and what that player has explored;
// each update places every live instance again, mutes looping instances
// beyond their spec's limit among those heard, and stops instances whose
// object has left the world.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_random.h"
#include "engine/audio/playback/sound_player.h"
#include "engine/audio/world/world_placement.h"

namespace veldrun::audio {

// What the game screen tells world sounds.
class SoundScene {
 public:
  virtual ~SoundScene() = default;
  virtual std::optional<SoundView> view() const = 0;
  virtual int localPlayer() const = 0;
  virtual bool isExplored(const WorldPoint& point) const = 0;
  // Where an object is now; nothing once it has left the world.
  virtual std::optional<WorldPoint> objectPosition(uint32_t objectId) const = 0;
};

// A sound at a fixed place or following an object.
struct SoundAnchor {
  std::optional<WorldPoint> point;
  std::optional<uint32_t> objectId;
};

struct EffectRequest {
  SoundAnchor anchor;
  int player = -1;  // whose sound it is
  double gain = 1;
  double loopGain = 1;         // on top of gain, for looping sounds
  bool needsExplored = false;  // silent over cells the local player has not explored (unless Global)
};

// Sound keys whose sound is silent over unexplored cells.
bool isSilentWhenUnexplored(std::string_view soundKey);

// Ambient for Ambient specs and names starting with "_Amb_", else Effect.
ChannelType worldChannelOf(const SoundSpec& spec);

class WorldSounds {
 public:
  static constexpr double kUpdateIntervalMs = 200;

  WorldSounds(SoundPlayer& player, const SoundScene& scene, uint64_t seed = 7);
  ~WorldSounds();
  WorldSounds(const WorldSounds&) = delete;
  WorldSounds& operator=(const WorldSounds&) = delete;

  // The instance playing, or nothing (a Player sound of someone else, a
  // one-shot that would be silent or over its limit, no playable file).
  std::optional<SoundHandle> playEffect(const SoundSpec& spec, const EffectRequest& request);
  // Places every live instance again when the view moved or the interval passed.
  void update(double nowMs);
  void stopAll();

  size_t liveInstances() const { return instances_.size(); }

 private:
  struct Instance {
    SoundHandle handle;
    const SoundSpec* spec;
    EffectRequest request;
    double variation;
    bool looping;
  };

  double baseVolume(const Instance& instance) const;
  SoundPlacement place(const Instance& instance, const std::optional<SoundView>& view) const;
  void placeAll();

  SoundPlayer& player_;
  const SoundScene& scene_;
  AudioRandom random_;
  std::vector<Instance> instances_;
  std::optional<SoundView> lastView_;
  double lastUpdateMs_ = 0;
  bool placedOnce_ = false;
};

}  // namespace veldrun::audio
