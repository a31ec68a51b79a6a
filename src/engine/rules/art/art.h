// The art registry of a match: for every rules object the art section of its
// image, animations by name, and the art of projectiles.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "common/ordered_map.h"
#include "engine/data/formats/ini/ini_file.h"
#include "engine/rules/art/foundation.h"
#include "engine/rules/rules_enums.h"

namespace veldrun::rules {

class Rules;

struct ObjectArt {
  std::string name;
  ObjectType type = ObjectType::Animation;
  IniSection ini;         // the art section (an empty one for defaulted art)
  Foundation foundation;  // buildings only

  ObjectArt(std::string objectName, ObjectType objectType, IniSection section);
  nlohmann::json toJson() const;
};

class Art {
 public:
  // `mapRules` is the map file, whose `Image` keys select art sections.
  Art(const Rules& rules, IniFile artIni, const IniFile* mapRules);
  const IniFile& getIni() const { return artIni_; }
  Art(const Art&) = delete;
  Art& operator=(const Art&) = delete;

  // "Must specify an art name for type ..." for an empty name; an unknown
  // name gets an art record over an empty section.
  const ObjectArt& getObject(std::string_view name, ObjectType type);
  const ObjectArt* findObject(std::string_view name, ObjectType type) const;
  // Adds a record over an empty section (buildings get Theater=yes).
  const ObjectArt& registerDefaultedArt(std::string_view name, ObjectType type);
  const ObjectArt* getAnimation(std::string_view name) const;
  // The art of the projectile's image.
  const ObjectArt& getProjectile(std::string_view name);

 private:
  using Key = std::pair<ObjectType, std::string>;
  const ObjectArt& store(std::unique_ptr<ObjectArt> art);
  static Key keyOf(ObjectType type, std::string_view name);

  const Rules& rules_;
  IniFile artIni_;
  std::map<Key, std::unique_ptr<ObjectArt>> objects_;
  CaseInsensitiveMap<std::unique_ptr<ObjectArt>> animations_;
};

}  // namespace veldrun::rules
