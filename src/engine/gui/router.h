// The route table: a route is a path ("/", "/map/ridgeway.map") whose first
// segment selects its handler; the handler registered for "*" runs first on
// every change.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ordered_map.h"

namespace veldrun::gui {

struct Route {
  std::string path;                   // as asked, "/" when empty
  std::string name;                   // "/" + the first segment, or "/"
  std::vector<std::string> segments;  // after the first, "/" separated
};

Route parseRoute(std::string_view path);

using RouteHandler = std::function<void(const Route&)>;

class Router {
 public:
  // `name` is "/", "/first-segment" or "*".
  void add(std::string name, RouteHandler handler);
  // Runs "*" and the route's handler; a route without one logs
  // "Routing: No controller found for route '<path>'" and returns false.
  bool go(std::string_view path);
  const Route& current() const { return current_; }

 private:
  StringMap<RouteHandler> handlers_;
  Route current_;
};

}  // namespace veldrun::gui
