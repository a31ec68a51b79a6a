// Routes: the first segment picks the handler, "*" runs before every
// handler, and a route nobody handles is logged and changes nothing.
#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/gui/router.h"

namespace veldrun::gui {
namespace {

// Checks route parsing on its own, then a router that records which handlers ran and in what
// order. A path's first segment becomes the route's name and the rest become its arguments, which
// the handlers read.
TEST(Router, TheFirstSegmentPicksTheHandler) {
  const struct {
    const char* path;
    const char* name;
    std::vector<std::string> segments;
  } cases[] = {
      {"", "/", {}},
      {"/", "/", {}},
      {"/map/ridgeway.map", "/map", {"ridgeway.map"}},
      {"/map/maps/custom.map", "/map", {"maps", "custom.map"}},
      {"map//a/", "/map", {"a"}},
  };
  for (const auto& c : cases) {
    const Route route = parseRoute(c.path);
    EXPECT_EQ(route.name, c.name) << c.path;
    EXPECT_EQ(route.segments, c.segments) << c.path;
  }
}

TEST(Router, EveryChangeRunsTheCatchAllFirst) {
  Router router;
  std::vector<std::string> calls;
  router.add("*", [&](const Route& route) { calls.push_back("* " + route.path); });
  router.add("/", [&](const Route&) { calls.push_back("home"); });
  router.add("/map", [&](const Route& route) { calls.push_back("map " + route.segments.at(0)); });
  EXPECT_TRUE(router.go("/"));
  EXPECT_TRUE(router.go("/map/crossroads.map"));
  LogCapture log;
  // The failed change leaves no "* /vxltest" in the calls below: the catch-all runs only when a
  // handler exists, and the current route stays the last one that succeeded.
  EXPECT_FALSE(router.go("/vxltest"));
  EXPECT_TRUE(log.contains("Routing: No controller found for route '/vxltest'"));
  EXPECT_EQ(router.current().path, "/map/crossroads.map");
  EXPECT_EQ(calls, (std::vector<std::string>{"* /", "home", "* /map/crossroads.map", "map crossroads.map"}));
}

}  // namespace
}  // namespace veldrun::gui
