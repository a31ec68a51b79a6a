/*
 * Holds one MapList that starts as the base list and is replaced whole once the complete load
 * succeeds. getMapList answers at once and at most queues the load, while loadMapList does the
 * work on the spot; complete_ and scheduled_ keep either from repeating it.
 */
#include "engine/data/map_list/map_list_service.h"

#include "common/log.h"

namespace veldrun {

MapListService::MapListService(MapContentSource& source, const GameProfile& profile,
                               std::vector<MapGameMode> modes,
                               std::function<void(std::function<void()>)> schedule)
    : loader_(source, profile, std::move(modes)), schedule_(std::move(schedule)) {}

const MapList& MapListService::getMapList() {
  if (!list_) list_ = loader_.createBaseMapList();
  if (!complete_ && !scheduled_ && schedule_) {
    scheduled_ = true;
    // The task captures `this`, so the service must stay alive and at the same address until the
    // task has run.
    schedule_([this] {
      // Cleared before the load, so that after a failure the next getMapList call can schedule
      // another try.
      scheduled_ = false;
      try {
        loadMapList();
      } catch (const std::exception& e) {
        log::warn("Engine", "Deferred map-list initialization failed: {}", e.what());
      }
    });
  }
  return *list_;
}

const MapList& MapListService::loadMapList() {
  if (complete_) return *list_;
  // The loader works on a copy, so a throw here leaves list_ and complete_ untouched.
  MapList full = loader_.populateMapList(list_ ? &*list_ : nullptr);
  // Assigned in place when a base list exists: references to the list now see the complete one,
  // but pointers to its old manifests are no longer valid.
  list_ = std::move(full);
  complete_ = true;
  return *list_;
}

}  // namespace veldrun
