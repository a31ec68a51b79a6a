/*
 * Splits a path into a handler name and arguments, and calls the handler registered under that
 * name.
 */
#include "engine/gui/router.h"

#include "common/log.h"
#include "common/text.h"

namespace veldrun::gui {

Route parseRoute(std::string_view path) {
  Route route;
  route.path = path.empty() ? "/" : std::string(path);
  std::vector<std::string> parts;
  for (std::string_view part : text::split(route.path, '/')) {
    // Empty parts are dropped, so "map//a/" selects "/map" with the segment "a", just as "/map/a"
    // does; route.path keeps the spelling asked for.
    if (!part.empty()) parts.emplace_back(part);
  }
  route.name = parts.empty() ? "/" : "/" + parts.front();
  if (!parts.empty()) route.segments.assign(parts.begin() + 1, parts.end());
  return route;
}

void Router::add(std::string name, RouteHandler handler) {
  handlers_.insertOrAssign(std::move(name), std::move(handler));
}

bool Router::go(std::string_view path) {
  const Route route = parseRoute(path);
  const RouteHandler* handler = handlers_.find(route.name);
  if (!handler) {
    log::warn("Gui", "Routing: No controller found for route '{}'", route.path);
    return false;
  }
  // Runs before current_ changes, so this handler still sees the route being left in current().
  if (const RouteHandler* every = handlers_.find("*")) (*every)(route);
  current_ = route;
  (*handler)(route);
  return true;
}

}  // namespace veldrun::gui
