// The engine's map list: the base list at once, the complete one (with the
// deferred archives and the loose scan) on first full use. The complete load
// runs once; after a failure the next call tries again.
#pragma once

#include <functional>
#include <optional>

#include "engine/data/map_list/map_list_loader.h"

namespace veldrun {

class MapListService {
 public:
  // `schedule` runs a task at the next idle moment (the main loop's queue);
  // without it the complete list waits for loadMapList.
  MapListService(MapContentSource& source, const GameProfile& profile, std::vector<MapGameMode> modes,
                 std::function<void(std::function<void()>)> schedule = {});

  // The current list, creating the base list if needed; schedules the
  // complete load once when it has not run.
  const MapList& getMapList();
  // The complete list; throws when the population fails (and is retried next time).
  const MapList& loadMapList();
  bool complete() const { return complete_; }

 private:
  MapListLoader loader_;
  std::function<void(std::function<void()>)> schedule_;
  std::optional<MapList> list_;
  bool complete_ = false;
  bool scheduled_ = false;
};

}  // namespace veldrun
