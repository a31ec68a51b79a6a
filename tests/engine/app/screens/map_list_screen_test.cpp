// The first screen: every map of the content listed, typing filters by
// title, and a map's entry opens that map.
#include <gtest/gtest.h>

#include "engine/app/screens/map_list_screen.h"

namespace veldrun::app {
namespace {

// Looks the list up anew on each call, since filtering changes its entries. The ids come in list
// order, and the placeholder for an empty list counts as an entry.
std::vector<std::string> listed(const gui::Widget& view) {
  std::vector<std::string> ids;
  for (const auto& item : const_cast<gui::Widget&>(view).find("maps")->children()) ids.push_back(item->id());
  return ids;
}

TEST(MapListScreen, ListsFiltersAndOpensMaps) {
  std::vector<std::string> opened;
  MapListScreen screen(
      {.title = "Maps", .subtitle = "Red Alert 2", .noMaps = "No maps", .footer = "Veldrun"},
      {{"ridgeway.map", "Ridgeway (2)", "2 players", "Battle"},
       {"crossroads.map", "Crossroads (2-4)", "4 players", "Battle, Team Game"},
       {"highland.map", "Highland Circle (2-8)", "8 players", "Battle"}},
      [](const std::string&) { return std::nullopt; },
      [&](const std::string& file) { opened.push_back(file); });
  // Built once: the typing below changes the entries of this same view.
  std::unique_ptr<gui::Widget> view = screen.build({1024, 768});
  EXPECT_EQ(listed(*view),
            (std::vector<std::string>{"map:ridgeway.map", "map:crossroads.map", "map:highland.map"}));
  view->find("map:crossroads.map")->onClick();
  EXPECT_EQ(opened, std::vector<std::string>{"crossroads.map"});

  screen.onText("C");
  screen.onText("r");  // any letter case
  EXPECT_EQ(listed(*view), (std::vector<std::string>{"map:crossroads.map"}));
  // Shortens the filter from "Cr" to "C", which Highland Circle contains too; Ridgeway has no c.
  EXPECT_TRUE(screen.onKey({.key = "Backspace"}));
  EXPECT_EQ(listed(*view), (std::vector<std::string>{"map:crossroads.map", "map:highland.map"}));
  // The text is appended whole, giving "Czz", which no title contains, so a single no-maps entry
  // stands in for the list.
  screen.onText("zz");
  EXPECT_EQ(listed(*view), (std::vector<std::string>{"no-maps"}));
  // A non-empty filter makes Escape the screen's own key: it clears the text and returns true.
  EXPECT_TRUE(screen.onKey({.key = "Escape"}));
  EXPECT_EQ(screen.filter(), "");
  EXPECT_EQ(listed(*view).size(), 3u);
  EXPECT_FALSE(screen.onKey({.key = "Escape"}));  // nothing to clear: not the screen's key
}

}  // namespace
}  // namespace veldrun::app
