// The check hooks' inputs: input scripts, "frame:N=FILE" and "WxH".
#include <gtest/gtest.h>

#include <functional>

#include "engine/app/window/input_script.h"
#include "engine/app/window/window_options.h"

namespace veldrun::app {
namespace {

// Feeds literal text to the parsers behind the check hooks and compares what comes back with
// values built by hand. Script lines are written out of frame order and come back sorted by frame,
// with the two steps of frame 3 still in written order. A script line that can't be read throws an
// error whose text carries its line number, while a malformed "frame:N=FILE" or "WxH" yields
// nullopt instead.
TEST(InputScript, ReadsEveryActionInFrameOrder) {
  const std::vector<ScriptStep> steps = parseInputScript(
      "# a comment\r\n"
      "at 9 quit\n"
      "\n"
      "at 3 move 10 20\n"
      "at 3 click 30 40 right\n"
      "at 4 click @map:ridgeway.map\n"
      "at 5 wheel -2\n"
      "at 6 key R ctrl shift\n"
      "at 7 text two  words\n");
  // Fields that `fill` leaves alone keep ScriptStep's defaults, so comparing whole steps also
  // catches a field the parser set without need.
  auto step = [](int frame, ScriptAction action, const std::function<void(ScriptStep&)>& fill = {}) {
    ScriptStep made;
    made.frame = frame, made.action = action;
    if (fill) fill(made);
    return made;
  };
  const ScriptStep move = step(3, ScriptAction::Move, [](ScriptStep& s) { s.x = 10, s.y = 20; });
  const ScriptStep right =
      step(3, ScriptAction::Click, [](ScriptStep& s) { s.x = 30, s.y = 40, s.rightButton = true; });
  // After the @ comes a widget id instead of a pixel, and the id may itself hold a colon.
  const ScriptStep widget =
      step(4, ScriptAction::Click, [](ScriptStep& s) { s.widgetId = "map:ridgeway.map"; });
  const ScriptStep wheel = step(5, ScriptAction::Wheel, [](ScriptStep& s) { s.y = -2; });
  const ScriptStep key =
      step(6, ScriptAction::Key, [](ScriptStep& s) { s.text = "R", s.ctrl = s.shift = true; });
  // Both spaces survive: the text is taken as written, not split into words and joined again.
  const ScriptStep typed = step(7, ScriptAction::Text, [](ScriptStep& s) { s.text = "two  words"; });
  const ScriptStep quit = step(9, ScriptAction::Quit);
  EXPECT_EQ(steps, (std::vector<ScriptStep>{move, right, widget, wheel, key, typed, quit}));
}

TEST(InputScript, AnUnreadableLineIsNamed) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"at 2 move 10\n", "line 1: expected the pixel X Y"},
      {"at 2 quit\nclick 1 2\n", "line 2: expected \"at FRAME ACTION ...\""},
      {"at 0 quit\n", "line 1: the frame must be a whole number from 1"},
      {"at x quit\n", "line 1: the frame must be a whole number from 1"},
      {"at 2 jump\n", "line 1: unknown action \"jump\""},
      {"at 2 key\n", "line 1: expected the key's name"},
      {"at 2 key A meta\n", "line 1: unknown key modifier \"meta\""},
      {"at 2 wheel up\n", "line 1: expected the wheel's steps"},
      {"at 2 text\n", "line 1: expected the text"},
  };
  for (const auto& c : cases) {
    try {
      parseInputScript(c.text);
      ADD_FAILURE() << c.text << " was read";
    } catch (const InputScriptError& e) {
      EXPECT_STREQ(e.what(), c.error) << c.text;
    }
  }
}

TEST(WindowOptions, FrameFilesAndWindowSizes) {
  EXPECT_EQ(parseFrameFile("frame:1=splash.png"), (FrameFile{1, "splash.png"}));
  // The first = ends the frame number, so the file name may hold further ones.
  EXPECT_EQ(parseFrameFile("frame:120=/tmp/a=b.json"), (FrameFile{120, "/tmp/a=b.json"}));
  for (const char* bad :
       {"frame:0=a.png", "frame:=a.png", "frame:2=", "frame:2", "2=a.png", "frame:-1=a", "frame:2x=a"})
    EXPECT_EQ(parseFrameFile(bad), std::nullopt) << bad;
  EXPECT_EQ(parseWindowSize("1920x1080"), (gui::Size{1920, 1080}));
  for (const char* bad : {"1920", "0x10", "10x", "x10", "10x10x10", "-5x5"})
    EXPECT_EQ(parseWindowSize(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace veldrun::app
