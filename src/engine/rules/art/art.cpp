/*
 * Builds one ObjectArt per rules object from the art section its image name points to, and serves
 * the records by type and name. The constructor fills objects_ and animations_ up front, while
 * getObject and getProjectile create what is still absent on first request, which is why they are
 * not const. Everything entering objects_ passes through store. The rules object is held by
 * reference, so it must outlive the registry.
 */
#include "engine/rules/art/art.h"

#include "common/log.h"
#include "common/text.h"
#include "engine/rules/json_support.h"
#include "engine/rules/rules.h"

namespace veldrun::rules {

namespace {

// The object's own art section with the map-selected image's entries laid over it.
IniSection overlaidSection(const IniSection* own, const IniSection& image, std::string_view name) {
  // Works on a copy, so the section inside the art ini stays as it was read. With no own section,
  // the base is an empty one carrying the object's name.
  IniSection section = own ? *own : IniSection(std::string(name));
  for (const auto& [key, value] : image.entries()) section.set(key, value);
  return section;
}

// Other types, buildings included, answer false even when the map has an Image key for them; the
// constructor then gives them the plain image section without an overlay.
bool mapSetsImage(const IniFile* mapRules, std::string_view name, ObjectType type) {
  if (!mapRules ||
      (type != ObjectType::Infantry && type != ObjectType::Vehicle && type != ObjectType::Aircraft)) {
    return false;
  }
  const IniSection* section = mapRules->getSection(name);
  return section && section->has("Image");
}

}  // namespace

ObjectArt::ObjectArt(std::string objectName, ObjectType objectType, IniSection section)
    : name(std::move(objectName)), type(objectType), ini(std::move(section)) {
  // Reads the member ini, because the parameter was moved from in the initialiser list. Other
  // types keep the default 1x1 foundation.
  if (type == ObjectType::Building) foundation = Foundation::read(ini);
}

nlohmann::json ObjectArt::toJson() const {
  nlohmann::json out{{"name", name}, {"type", type}, {"section", ini.name()}};
  if (type == ObjectType::Building) out["foundation"] = foundation.toJson();
  return out;
}

// Lower-casing makes lookups ignore case, and the type in the key lets two types share a name
// without clashing.
Art::Key Art::keyOf(ObjectType type, std::string_view name) {
  return {type, text::toLowerAscii(name)};
}

const ObjectArt& Art::store(std::unique_ptr<ObjectArt> art) {
  // The key must be built before art is moved into the slot. A record already under that key is
  // destroyed, so references handed out for it dangle; other records sit on the heap and do not
  // move when the map grows.
  Key key = keyOf(art->type, art->name);
  auto& slot = objects_[key];
  slot = std::move(art);
  return *slot;
}

Art::Art(const Rules& rules, IniFile artIni, const IniFile* mapRules)
    : rules_(rules), artIni_(std::move(artIni)) {
  // Refers to the member, since the parameter artIni has already been moved from.
  const IniFile& art = artIni_;
  auto add = [&](const ObjectRules& record) {
    const IniSection* own = art.getSection(record.name);
    const IniSection* image = art.getSection(record.imageName);
    if (mapSetsImage(mapRules, record.name, record.type) && image) {
      store(std::make_unique<ObjectArt>(record.name, record.type, overlaidSection(own, *image, record.name)));
    } else if (image) {
      store(std::make_unique<ObjectArt>(record.name, record.type, *image));
    } else {
      // No record is stored here, so findObject returns null for this object until getObject adds
      // an empty one.
      log::debug("Art", "Object \"{}\" has no art section \"{}\"", record.name, record.imageName);
    }
  };
  for (const TechnoRules* record : rules.allTechnos()) add(*record);
  for (const auto& [name, record] : rules.terrainRules) add(*record);
  for (const auto& [name, record] : rules.overlayRules) add(*record);
  for (const auto& [name, record] : rules.smudgeRules) add(*record);
  for (const auto& [name, record] : rules.voxelAnimRules) add(*record);
  for (const std::string& name : rules.animationNames) {
    if (const IniSection* section = art.getSection(name)) {
      // A name listed twice ends with a single record, and a name without a section gets none.
      animations_.insertOrAssign(name, std::make_unique<ObjectArt>(name, ObjectType::Animation, *section));
    }
  }
}

const ObjectArt* Art::findObject(std::string_view name, ObjectType type) const {
  auto it = objects_.find(keyOf(type, name));
  return it == objects_.end() ? nullptr : it->second.get();
}

const ObjectArt& Art::getObject(std::string_view name, ObjectType type) {
  if (name.empty())
    throw RulesError("Must specify an art name for type \"" + std::string(enumName(type)) + "\"");
  if (const ObjectArt* art = findObject(name, type)) return *art;
  log::debug("Art", "Missing art for object \"{}\"", name);
  // The empty record is kept, so a second call for the same name finds it and does not log again.
  return store(std::make_unique<ObjectArt>(std::string(name), type, IniSection(std::string(name))));
}

const ObjectArt& Art::registerDefaultedArt(std::string_view name, ObjectType type) {
  IniSection section{std::string(name)};
  if (type == ObjectType::Building) section.set("Theater", std::string("yes"));
  return store(std::make_unique<ObjectArt>(std::string(name), type, std::move(section)));
}

const ObjectArt* Art::getAnimation(std::string_view name) const {
  const std::unique_ptr<ObjectArt>* art = animations_.find(name);
  return art ? art->get() : nullptr;
}

const ObjectArt& Art::getProjectile(std::string_view name) {
  // Records are keyed by projectile name, not image, so two projectiles sharing an image each get
  // their own. The constructor adds no projectiles; each is resolved on its first request.
  if (const ObjectArt* art = findObject(name, ObjectType::Projectile)) return *art;
  const ProjectileRules& projectile = rules_.getProjectile(name);
  const IniSection* section = artIni_.getSection(projectile.imageName);
  if (!section) {
    log::debug("Art", "Image {} (Projectile: {}) has no section in art.ini", projectile.imageName, name);
  }
  return store(std::make_unique<ObjectArt>(std::string(name), ObjectType::Projectile,
                                           section ? *section : IniSection(projectile.imageName)));
}

}  // namespace veldrun::rules
