/*
 * Starts world sounds in the player and keeps their volume and pan in step with the scene.
 * playEffect places one new instance and stores it; update later recomputes the stored ones
 * through placeAll, which also drops those that have ended. Both use place, so a sound starts
 * under the same volume rules that later updates apply. Instances keep a plain pointer to their
 * spec, so the specs must outlive them.
 */
#include "engine/audio/world/world_sounds.h"

#include <algorithm>
#include <array>

#include "common/text.h"
#include "engine/audio/playback/plan_builder.h"

namespace veldrun::audio {

namespace {

constexpr std::array<std::string_view, 6> kExploredOnlyKeys = {
    "BuildingSlam",
    "SellSound",
    "BuildingGarrisonedSound",
    "BuildingRepairedSound",
    "SpySatActivationSound",
    "SpySatDeactivationSound",
};

// Compares exactly, so the smallest camera move counts as a change; two absent views are equal.
bool sameView(const std::optional<SoundView>& a, const std::optional<SoundView>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->centre.rx == b->centre.rx && a->centre.ry == b->centre.ry && a->centre.z == b->centre.z &&
         a->width == b->width && a->height == b->height;
}

}  // namespace

bool isSilentWhenUnexplored(std::string_view soundKey) {
  return std::any_of(kExploredOnlyKeys.begin(), kExploredOnlyKeys.end(),
                     [&](std::string_view key) { return text::equalsIgnoreCase(key, soundKey); });
}

ChannelType worldChannelOf(const SoundSpec& spec) {
  return spec.hasControl(kControlAmbient) || text::startsWithIgnoreCase(spec.name, "_Amb_")
             ? ChannelType::Ambient
             : ChannelType::Effect;
}

WorldSounds::WorldSounds(SoundPlayer& player, const SoundScene& scene, uint64_t seed)
    : player_(player), scene_(scene), random_(seed) {}

WorldSounds::~WorldSounds() {
  // Stops through player_, so the player must still exist when this object is destroyed.
  stopAll();
}

// A Global sound of another player uses minVolume in place of volume. A volume of 100 with gain
// 0.5 and variation 1 gives 0.5, and a loopGain of 0.5 brings a looping one to 0.25.
double WorldSounds::baseVolume(const Instance& instance) const {
  const SoundSpec& spec = *instance.spec;
  const bool otherPlayers = spec.hasType(kSoundGlobal) && instance.request.player != scene_.localPlayer();
  double volume =
      (otherPlayers ? spec.minVolume : spec.volume) / 100 * instance.request.gain * instance.variation;
  if (instance.looping) volume *= instance.request.loopGain;
  return volume;
}

SoundPlacement WorldSounds::place(const Instance& instance, const std::optional<SoundView>& view) const {
  const EffectRequest& request = instance.request;
  std::optional<WorldPoint> position = request.anchor.point;
  // An object id wins over a fixed point. An object that has left the world would be placed as at
  // the view's centre, so playEffect and placeAll rule that out before they call this.
  if (request.anchor.objectId) position = scene_.objectPosition(*request.anchor.objectId);
  SoundPlacement placement = placeWorldSound(
      *instance.spec, {.baseVolume = baseVolume(instance), .position = position, .view = view});
  if (request.needsExplored && !instance.spec->hasType(kSoundGlobal) && position &&
      !scene_.isExplored(*position))
    placement.volume = 0;
  return placement;
}

std::optional<SoundHandle> WorldSounds::playEffect(const SoundSpec& spec, const EffectRequest& request) {
  if (spec.hasType(kSoundPlayer) && request.player != scene_.localPlayer()) return std::nullopt;
  if (request.anchor.objectId && !scene_.objectPosition(*request.anchor.objectId)) return std::nullopt;
  Instance instance{0, &spec, request, drawVolumeVariation(spec, random_), spec.loops()};
  const std::optional<SoundView> view = scene_.view();
  SoundPlacement placement = place(instance, view);
  if (instance.looping) {
    // A loop over its limit among the heard ones starts silent.
    const size_t heard =
        static_cast<size_t>(std::count_if(instances_.begin(), instances_.end(), [&](const Instance& i) {
          // Counts heard instances, not live ones: with limit 2 and two already heard, a third
          // loop is started at volume 0 and stored, so that placeAll can raise it once another
          // fades.
          return i.spec == &spec && place(i, view).volume > 0;
        }));
    if (spec.limit && heard >= static_cast<size_t>(*spec.limit)) placement.volume = 0;
  } else if (placement.volume <= 0) {
    // A silent one-shot is dropped for good, whereas a silent loop goes on, since the view may
    // reach it later.
    return std::nullopt;
  }
  // The player gets the limit only for one-shots; loops are limited by muting, here and in
  // placeAll.
  const std::optional<SoundHandle> handle =
      player_.playWithOptions(spec, {.channel = worldChannelOf(spec),
                                     .volume = placement.volume,
                                     .pan = placement.pan,
                                     .limit = instance.looping ? std::nullopt : spec.limit,
                                     .loopCount = instance.looping ? spec.loop.value_or(kLoopForever) : 0});
  if (!handle) return std::nullopt;
  instance.handle = *handle;
  instances_.push_back(instance);
  return handle;
}

void WorldSounds::placeAll() {
  // Must come first: the loops below pair placements with instances_ by index, so nothing may be
  // erased after the placements are computed.
  std::erase_if(instances_, [&](const Instance& i) {
    const bool gone = i.request.anchor.objectId && !scene_.objectPosition(*i.request.anchor.objectId);
    if (gone) player_.stop(i.handle);
    return gone || !player_.isPlaying(i.handle);
  });
  const std::optional<SoundView> view = scene_.view();
  std::vector<SoundPlacement> placements;
  for (const Instance& instance : instances_) placements.push_back(place(instance, view));
  // Per looping spec, only the loudest `limit` heard instances stay heard.
  for (size_t i = 0; i < instances_.size(); ++i) {
    const Instance& instance = instances_[i];
    if (!instance.looping || !instance.spec->limit || placements[i].volume <= 0) continue;
    // Counts the instances that rank above this one, with ties going to the earlier one. With
    // limit 2 and volumes 0.9, 0.5 and 0.5, the last counts two and is muted. Zeroing a volume
    // during the loop does not upset later counts, because the top `limit` instances are never
    // zeroed and suffice to push out the rest.
    size_t louder = 0;
    for (size_t j = 0; j < instances_.size(); ++j) {
      if (j == i || instances_[j].spec != instance.spec || !instances_[j].looping) continue;
      const double other = placements[j].volume;
      if (other > placements[i].volume || (other == placements[i].volume && other > 0 && j < i)) ++louder;
    }
    if (louder >= static_cast<size_t>(*instance.spec->limit)) placements[i].volume = 0;
  }
  for (size_t i = 0; i < instances_.size(); ++i) {
    player_.setVolume(instances_[i].handle, placements[i].volume);
    player_.setPan(instances_[i].handle, placements[i].pan);
  }
}

void WorldSounds::update(double nowMs) {
  const std::optional<SoundView> view = scene_.view();
  // A changed view is acted on at once; with a still view, moved objects and newly explored cells
  // wait until 200 ms have passed since the last placing.
  if (placedOnce_ && sameView(view, lastView_) && nowMs - lastUpdateMs_ < kUpdateIntervalMs) return;
  placedOnce_ = true;
  lastView_ = view;
  lastUpdateMs_ = nowMs;
  placeAll();
}

void WorldSounds::stopAll() {
  for (const Instance& instance : instances_) player_.stop(instance.handle);
  instances_.clear();
}

}  // namespace veldrun::audio
