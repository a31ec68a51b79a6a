// Particle types and particle systems, read before any object so that
// technos can resolve the damage particle systems they name.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/ordered_map.h"
#include "engine/data/formats/ini/ini_file.h"
#include "engine/rules/combat/colour_rule.h"

namespace veldrun::rules {

struct ParticleType {
  std::string name;
  std::optional<std::string> image, palette, behavesLike, warhead, nextParticle;
  std::optional<double> maxEC, maxDC, damage, damageRange, velocity, deacc, windEffect, translucency;
  std::optional<double> endStateAI, startStateAI, stateAIAdvance, xVelocity, yVelocity, minZVelocity;
  std::optional<double> zVelocityRange, colorSpeed;
  std::optional<bool> translucent, deleteOnStateLimit;
  std::vector<Color> colorList;
  std::optional<Color> startColor1, startColor2;
};

struct ParticleSystemType {
  std::string name;
  int index = -1;
  std::optional<std::string> holdsWhat;
  int particle = -1;  // index of the particle type held, -1 if unknown
  std::optional<std::string> behavesLike;
  std::optional<double> particleCap, spawnFrames, spawnRadius, slowdown, spawnCutoff, spawnTranslucencyCutoff;
  std::optional<double> spawnSparkPercentage, sparkSpawnFrames, lifetime, lightSize;
  std::optional<std::array<double, 3>> spawnDirection;
  std::optional<bool> oneFrameLight;
};

struct ParticleCatalogue {
  std::vector<ParticleType> types;
  std::vector<ParticleSystemType> systems;
  CaseInsensitiveMap<size_t> typeIndex;
  CaseInsensitiveMap<size_t> systemIndex;

  // The values of [Particles] and every type reached through NextParticle
  // (each type once, however the chain loops), then [ParticleSystems].
  static ParticleCatalogue read(const IniFile& ini);

  const ParticleType* findType(std::string_view name) const;
  const ParticleSystemType* findSystem(std::string_view name) const;
};

nlohmann::json particleTypeJson(const ParticleType& type);
nlohmann::json particleSystemJson(const ParticleSystemType& system);

}  // namespace veldrun::rules
