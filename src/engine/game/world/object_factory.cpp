/*
 * Builds a game object from its kind and name. The kind is first translated to the rules' own
 * numbering, which finds the rules and art records; a switch then constructs the matching class,
 * and the trait table is run over the new object. Errors are thrown before anything is returned,
 * so a caller gets either an object with its starting traits or none at all.
 */
#include "engine/game/world/object_factory.h"

#include <algorithm>

#include "common/error.h"
#include "engine/game/world/health_trait.h"

namespace veldrun::game {

namespace {

// The hit points an object starts with: its strength; trees without one
// take the general tree strength, bridges the bridge strength.
double strengthOf(const GameObject& object, const rules::Rules& rules) {
  // The tests run before the casts because static_cast checks nothing itself.
  if (object.isTechno()) return static_cast<const Techno&>(object).technoRules().strength;
  if (object.isTerrain()) {
    const double strength = static_cast<const Terrain&>(object).terrainRules().strength;
    // A strength of 0 or below counts as not set.
    return strength > 0 ? strength : rules.general.treeStrength;
  }
  // Whatever reaches this line is taken to be an overlay. That holds because the health step below
  // lets in only technos, terrain and overlays; a smudge must not get here.
  const Overlay& overlay = static_cast<const Overlay&>(object);
  return overlay.isBridge() ? rules.combatDamage.bridgeStrength : overlay.overlayRules().strength;
}

// One row of the trait table: a test on the finished object and a maker for its trait. Both are
// plain function pointers, so the lambdas in the table cannot capture anything.
struct TraitStep {
  bool (*applies)(const GameObject& object);
  std::unique_ptr<ObjectTrait> (*make)(GameObject& object, const rules::Rules& rules);
};

// The traits objects start with, in the order they attach. Systems that
// give objects behaviour add their rows here.
const TraitStep kTraitSteps[] = {
    {[](const GameObject& o) { return o.isTechno() || o.isOverlay() || o.isTerrain(); },
     [](GameObject& o, const rules::Rules& rules) -> std::unique_ptr<ObjectTrait> {
       auto health = std::make_unique<HealthTrait>(strengthOf(o, rules));
       // The object keeps a plain pointer for quick access while its trait list takes ownership.
       // Moving the unique_ptr does not move the trait, so the pointer stays good.
       o.setHealthTrait(health.get());
       return health;
     }},
};

template <class Record>
const Record& recordAs(const rules::ObjectRules& record, std::string_view name) {
  // The cast is checked, so a record of the wrong class ends in an Error rather than in reads of
  // fields it does not have.
  const Record* typed = dynamic_cast<const Record*>(&record);
  if (!typed) throw Error("The rules record of " + std::string(name) + " is of another kind");
  return *typed;
}

std::unique_ptr<GameObject> makeBare(ObjectType type, const rules::ObjectRules& record,
                                     const rules::ObjectArt* art, ObjectId id, const rules::Rules& rules,
                                     const MapTiles& tiles) {
  const std::string& name = record.name;
  switch (type) {
    case ObjectType::Building:
      return std::make_unique<Building>(id, recordAs<rules::TechnoRules>(record, name), art, tiles);
    case ObjectType::Infantry:
      return std::make_unique<Infantry>(id, recordAs<rules::TechnoRules>(record, name), art, tiles);
    case ObjectType::Vehicle:
      return std::make_unique<Vehicle>(id, recordAs<rules::TechnoRules>(record, name), art, tiles,
                                       rules.general.shipSinkingWeight);
    case ObjectType::Aircraft:
      return std::make_unique<Aircraft>(id, recordAs<rules::TechnoRules>(record, name), art, tiles);
    case ObjectType::Overlay:
      return std::make_unique<Overlay>(id, recordAs<rules::OverlayRules>(record, name), art, tiles);
    case ObjectType::Terrain:
      return std::make_unique<Terrain>(id, recordAs<rules::TerrainRules>(record, name), art, tiles);
    case ObjectType::Smudge:
      return std::make_unique<Smudge>(id, recordAs<rules::SmudgeRules>(record, name), art, tiles);
    // Animations, projectiles and voxel animations have a rules kind and so can come this far;
    // None and Debris are already turned away in makeObject.
    default:
      throw Error("Objects of kind " + std::string(objectTypeName(type)) +
                  " are not made by the object factory");
  }
}

}  // namespace

std::unique_ptr<GameObject> makeObject(ObjectType type, std::string_view name, ObjectId id,
                                       const rules::Rules& rules, rules::Art& art, const MapTiles& tiles) {
  const std::optional<rules::ObjectType> rulesType = rulesObjectTypeOf(type);
  if (!rulesType || !rules.hasObject(name, *rulesType))
    throw Error("No rules for " + std::string(objectTypeName(type)) + " \"" + std::string(name) + "\"");
  const rules::ObjectRules& record = rules.getObject(name, *rulesType);
  // Art is looked up by the name in the rules record, not by the one the caller passed.
  const rules::ObjectArt* objectArt = &art.getObject(record.name, *rulesType);
  std::unique_ptr<GameObject> object = makeBare(type, record, objectArt, id, rules, tiles);
  for (const TraitStep& step : kTraitSteps) {
    if (step.applies(*object)) object->traits.add(step.make(*object, rules));
  }
  return object;
}

}  // namespace veldrun::game
