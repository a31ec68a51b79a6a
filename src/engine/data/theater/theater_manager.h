// TheaterManager: loads a theater once per type (mounting its archives,
// reading its INI, palettes and tile data) and keeps track of the active one.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/theater/theater.h"

namespace veldrun {

// What loading a theater needs from the engine's resource hub.
class TheaterResources {
 public:
  virtual ~TheaterResources() = default;
  virtual bool rulesAndArtLoaded() const = 0;
  virtual bool hasGameResSource() const = 0;
  virtual EngineType engineType() const = 0;
  // Mounts the archives in order (the active theater's replace the previous ones).
  virtual void mountTheaterArchives(const std::vector<std::string>& names) = 0;
  virtual void unmountTheaterArchives() = 0;
  virtual IniFile readIni(const std::string& name) = 0;
  virtual std::shared_ptr<const Palette> palette(const std::string& name) = 0;  // null when missing
  virtual TmpSource& tileFiles() = 0;
};

class TheaterManager {
 public:
  explicit TheaterManager(TheaterResources& resources) : resources_(resources) {}

  // Mounts the theater's archives and returns the theater (built on first
  // use), making it the active one. Throws TheaterError.
  Theater& loadTheater(TheaterType type);
  // Unmounts its archives; the built theater stays cached.
  void unloadTheater(TheaterType type);
  std::optional<TheaterType> getLastTheaterType() const { return active_; }
  // A theater built earlier; throws TheaterError for one never loaded.
  const Theater& loadedTheater(TheaterType type) const;
  bool supportsTheater(TheaterType type) const;

 private:
  std::unique_ptr<Theater> buildTheater(const TheaterSettings& settings);

  TheaterResources& resources_;
  std::map<TheaterType, std::unique_ptr<Theater>> theaters_;
  std::optional<TheaterType> active_;
};

}  // namespace veldrun
