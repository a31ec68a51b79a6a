/*
 * Builds a catalogue of particle types and particle systems from an INI file and turns its entries
 * into JSON. Two field tables tie each struct member to a reader, an INI key and a JSON name, and
 * they serve both reading and dumping. Types are read first, by a queue that also follows the
 * next-particle links, because systems then resolve the type they hold to its position in that
 * list. Lookups by name go through the two index maps, which hold positions in the vectors, so
 * vectors and maps must grow together.
 */
#include "engine/rules/ares/particles.h"

#include <deque>

#include "common/text.h"
#include "engine/rules/field_table.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

namespace ext = convert::extension;

namespace {

// Three numbers separated by commas or spaces.
std::optional<std::array<double, 3>> threeNumbers(std::string_view text) {
  std::array<double, 3> values{};
  size_t count = 0;
  size_t start = 0;
  // Takes the text from start up to end as one item. Empty items are accepted and skipped, so "1,
  // 2  3" still gives three numbers; an unreadable item or a fourth number fails the whole text.
  auto flush = [&](size_t end) {
    std::string_view item = text::trim(text.substr(start, end - start));
    if (item.empty()) return true;
    std::optional<double> number = parseExtensionNumber(item);
    if (!number || count >= 3) return false;
    values[count++] = *number;
    return true;
  };
  // Runs one step past the last character so that the final item, which has no separator after it,
  // is flushed too.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ',' || text::isAsciiSpace(text[i])) {
      if (!flush(i)) return std::nullopt;
      start = i + 1;
    }
  }
  if (count != 3) return std::nullopt;
  return values;
}

std::optional<Color> colour(const IniSection& s, std::string_view key, const std::optional<Color>& current) {
  std::optional<std::string> value = extensionText(s, key);
  if (!value) return current;
  // The three numbers only serve as a check here: text that is not exactly three numbers keeps the
  // current colour, while the colour itself comes from parseColourRule on the full text.
  std::optional<std::array<double, 3>> numbers = threeNumbers(*value);
  if (!numbers) return current;
  return parseColourRule(*value);
}

// A sequence of parenthesised r,g,b triples.
std::vector<Color> colourList(const IniSection& s, std::string_view key, const std::vector<Color>& current) {
  std::optional<std::string> value = extensionText(s, key);
  if (!value) return current;
  std::vector<Color> colours;
  size_t open;
  size_t from = 0;
  // For "(255,0,0)(0,255,0)" the first pass finds open 0 and close 8, parses the 7 characters
  // "255,0,0", and goes on from 9. Text outside the parentheses is ignored.
  while ((open = value->find('(', from)) != std::string::npos) {
    size_t close = value->find(')', open);
    // An unclosed parenthesis ends the scan, but the colours found before it are kept.
    if (close == std::string::npos) break;
    if (std::optional<Color> c =
            parseColourRule(std::string_view(*value).substr(open + 1, close - open - 1))) {
      colours.push_back(*c);
    }
    from = close + 1;
  }
  // Once the key has a value the current list is replaced, even by an empty list when no triple
  // could be parsed.
  return colours;
}

std::optional<std::array<double, 3>> direction(const IniSection& s, std::string_view key,
                                               const std::optional<std::array<double, 3>>& current) {
  std::optional<std::string> value = extensionText(s, key);
  // Unlike colour(), a value that is not three numbers clears the field instead of keeping the
  // current one.
  return value ? threeNumbers(*value) : current;
}

using PT = ParticleType;
const FieldTable<ParticleType> kTypeFields{
    field<&PT::image, ext::optionalName>("Image", "image"),
    field<&PT::palette, ext::optionalName>("Palette", "palette"),
    field<&PT::behavesLike, ext::optionalName>("BehavesLike", "behavesLike"),
    field<&PT::warhead, ext::optionalName>("Warhead", "warhead"),
    field<&PT::nextParticle, ext::optionalName>("NextParticle", "nextParticle"),
    field<&PT::maxEC, ext::optionalNumber>("MaxEC", "maxEC"),
    field<&PT::maxDC, ext::optionalNumber>("MaxDC", "maxDC"),
    field<&PT::damage, ext::optionalNumber>("Damage", "damage"),
    field<&PT::damageRange, ext::optionalNumber>("DamageRange", "damageRange"),
    field<&PT::velocity, ext::optionalNumber>("Velocity", "velocity"),
    field<&PT::deacc, ext::optionalNumber>("Deacc", "deacc"),
    field<&PT::windEffect, ext::optionalNumber>("WindEffect", "windEffect"),
    field<&PT::translucency, ext::optionalNumber>("Translucency", "translucency"),
    field<&PT::endStateAI, ext::optionalNumber>("EndStateAI", "endStateAI"),
    field<&PT::startStateAI, ext::optionalNumber>("StartStateAI", "startStateAI"),
    field<&PT::stateAIAdvance, ext::optionalNumber>("StateAIAdvance", "stateAIAdvance"),
    field<&PT::xVelocity, ext::optionalNumber>("XVelocity", "xVelocity"),
    field<&PT::yVelocity, ext::optionalNumber>("YVelocity", "yVelocity"),
    field<&PT::minZVelocity, ext::optionalNumber>("MinZVelocity", "minZVelocity"),
    field<&PT::zVelocityRange, ext::optionalNumber>("ZVelocityRange", "zVelocityRange"),
    field<&PT::colorSpeed, ext::optionalNumber>("ColorSpeed", "colorSpeed"),
    field<&PT::translucent, ext::optionalBool>("Translucent", "translucent"),
    field<&PT::deleteOnStateLimit, ext::optionalBool>("DeleteOnStateLimit", "deleteOnStateLimit"),
    field<&PT::colorList, colourList>("ColorList", "colorList"),
    field<&PT::startColor1, colour>("StartColor1", "startColor1"),
    field<&PT::startColor2, colour>("StartColor2", "startColor2"),
};

using PS = ParticleSystemType;
// The index and particle members are left out because read() derives them; particleSystemJson()
// adds them by hand.
const FieldTable<ParticleSystemType> kSystemFields{
    field<&PS::holdsWhat, ext::optionalName>("HoldsWhat", "holdsWhat"),
    field<&PS::behavesLike, ext::optionalName>("BehavesLike", "behavesLike"),
    field<&PS::particleCap, ext::optionalNumber>("ParticleCap", "particleCap"),
    field<&PS::spawnFrames, ext::optionalNumber>("SpawnFrames", "spawnFrames"),
    field<&PS::spawnRadius, ext::optionalNumber>("SpawnRadius", "spawnRadius"),
    field<&PS::slowdown, ext::optionalNumber>("Slowdown", "slowdown"),
    field<&PS::spawnCutoff, ext::optionalNumber>("SpawnCutoff", "spawnCutoff"),
    field<&PS::spawnTranslucencyCutoff, ext::optionalNumber>("SpawnTranslucencyCutoff",
                                                             "spawnTranslucencyCutoff"),
    field<&PS::spawnSparkPercentage, ext::optionalNumber>("SpawnSparkPercentage", "spawnSparkPercentage"),
    field<&PS::sparkSpawnFrames, ext::optionalNumber>("SparkSpawnFrames", "sparkSpawnFrames"),
    field<&PS::lifetime, ext::optionalNumber>("Lifetime", "lifetime"),
    field<&PS::lightSize, ext::optionalNumber>("LightSize", "lightSize"),
    field<&PS::spawnDirection, direction>("SpawnDirection", "spawnDirection"),
    field<&PS::oneFrameLight, ext::optionalBool>("OneFrameLight", "oneFrameLight"),
};

// The names a list section gives, in entry order (list values by element).
std::vector<std::string> listedNames(const IniSection* section) {
  std::vector<std::string> names;
  if (!section) return names;
  // Only the values count as names; the entry keys are ignored.
  for (const auto& [key, value] : section->entries()) {
    if (const auto* plain = std::get_if<std::string>(&value)) {
      if (!isNoneOrEmpty(*plain)) names.emplace_back(text::trim(*plain));
    } else {
      for (const std::string& element : std::get<IniList>(value)) {
        if (!isNoneOrEmpty(element)) names.emplace_back(text::trim(element));
      }
    }
  }
  return names;
}

// Used for a listed name that has no section of its own, so the entry still exists with its
// default values and keeps its position.
const IniSection kEmptySection;

}  // namespace

ParticleCatalogue ParticleCatalogue::read(const IniFile& ini) {
  ParticleCatalogue catalogue;
  // Working as a queue puts the listed types before chained ones. With A and B listed and A naming
  // C as its NextParticle, the positions are A 0, B 1, C 2.
  std::deque<std::string> pending;
  for (std::string& name : listedNames(ini.getSection("Particles"))) pending.push_back(std::move(name));
  // The index doubles as the visited set, so a NextParticle loop ends.
  while (!pending.empty()) {
    std::string name = std::move(pending.front());
    pending.pop_front();
    // The test is made when a name is taken out, not when it is queued, so a name may wait in the
    // queue several times but is read once.
    if (catalogue.typeIndex.contains(name)) continue;
    const IniSection* section = ini.getSection(name);
    ParticleType type;
    type.name = name;
    kTypeFields.read(section ? *section : kEmptySection, type);
    // The index must be stored before the push_back below, while the size still equals the
    // position the new type will get.
    catalogue.typeIndex.insert(name, catalogue.types.size());
    // Has to come before the move on the next line, which empties the type.
    if (type.nextParticle) pending.push_back(*type.nextParticle);
    catalogue.types.push_back(std::move(type));
  }
  for (const std::string& name : listedNames(ini.getSection("ParticleSystems"))) {
    if (catalogue.systemIndex.contains(name)) continue;
    const IniSection* section = ini.getSection(name);
    ParticleSystemType system;
    system.name = name;
    // Repeated names are skipped before this point, so indexes run from 0 without gaps.
    system.index = static_cast<int>(catalogue.systems.size());
    kSystemFields.read(section ? *section : kEmptySection, system);
    if (system.holdsWhat) {
      // A held name that is not in the finished type index leaves particle at -1.
      if (const size_t* held = catalogue.typeIndex.find(*system.holdsWhat))
        system.particle = static_cast<int>(*held);
    }
    catalogue.systemIndex.insert(name, catalogue.systems.size());
    catalogue.systems.push_back(std::move(system));
  }
  return catalogue;
}

// The pointer leads into the types vector, so it is valid only while that vector is neither
// changed nor destroyed.
const ParticleType* ParticleCatalogue::findType(std::string_view name) const {
  const size_t* index = typeIndex.find(text::trim(name));
  return index ? &types[*index] : nullptr;
}

const ParticleSystemType* ParticleCatalogue::findSystem(std::string_view name) const {
  const size_t* index = systemIndex.find(text::trim(name));
  return index ? &systems[*index] : nullptr;
}

nlohmann::json particleTypeJson(const ParticleType& type) {
  nlohmann::json out{{"name", type.name}};
  kTypeFields.dump(type, out);
  return out;
}

nlohmann::json particleSystemJson(const ParticleSystemType& system) {
  nlohmann::json out{{"name", system.name}, {"index", system.index}, {"particle", system.particle}};
  kSystemFields.dump(system, out);
  return out;
}

}  // namespace veldrun::rules
