// The interface root: a click lands on the widget pressed and released on,
// a message box takes every input until it is answered, a screen change
// waits for the next frame, the wheel scrolls the list under the pointer,
// and the dump tells the screen, its widgets and the overlays.
#include <gtest/gtest.h>

#include <optional>

#include "engine/gui/ui_root.h"
#include "engine/gui/widgets/basic_widgets.h"
#include "engine/gui/widgets/scroll_list.h"
#include "engine/render/canvas/canvas_fixture.h"

namespace veldrun::gui {
namespace {

// A screen with a button at (100, 100, 200 x 40) and a list of ten items
// (each 50 high) in (400, 100, 300 x 200).
class TestScreen final : public Screen {
 public:
  TestScreen(std::string name, std::function<void()> onClick)
      : name_(std::move(name)), onClick_(std::move(onClick)) {}
  std::string name() const override { return name_; }
  std::unique_ptr<Widget> build(Size) override {
    auto view = std::make_unique<Widget>("screen", name_);
    view->add<Button>("go", "Go", onClick_).setRect({100, 100, 200, 40});
    auto& list = view->add<ScrollList>("list", 50, 0);
    list.setRect({400, 100, 300, 200});
    for (int i = 0; i < 10; ++i) list.add<Label>("item-" + std::to_string(i), "Item " + std::to_string(i));
    list.layout();
    return view;
  }
  bool onKey(const KeyPress& key) override {
    keys.push_back(key.key);
    return true;
  }
  std::vector<std::string> keys;

 private:
  std::string name_;
  std::function<void()> onClick_;
};

class UiRootTest : public render::testing::CanvasGlTest {
 protected:
  void SetUp() override {
    CanvasGlTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    ui_.emplace(computeViewport({.available = {1024, 768}, .preferred = {}, .configured = {1024, 768}}),
                std::make_unique<Cursor>(std::nullopt));
    auto screen = std::make_unique<TestScreen>("first", [this] { ++clicks_; });
    screen_ = screen.get();
    ui_->setScreen(std::move(screen));
  }

  void click(float x, float y) {
    ui_->pointerMoved(x, y);
    ui_->pointerPressed(PointerButton::Left);
    ui_->pointerReleased(PointerButton::Left);
  }
  // One frame: update and draw (which lays out the message box).
  void frame() {
    ui_->update(1.0 / 60);
    drawn(1024, 768, [this](render::Canvas& canvas) { ui_->draw(canvas); });
  }

  std::optional<UiRoot> ui_;
  TestScreen* screen_ = nullptr;
  int clicks_ = 0;
};

TEST_F(UiRootTest, AClickLandsOnTheWidgetPressedAndReleasedOn) {
  click(150, 120);
  EXPECT_EQ(clicks_, 1);
  // Pressed on it, released elsewhere: no click.
  ui_->pointerMoved(150, 120);
  ui_->pointerPressed(PointerButton::Left);
  ui_->pointerMoved(600, 600);
  ui_->pointerReleased(PointerButton::Left);
  // Pressed elsewhere, released on it: no click either; nor a right click.
  ui_->pointerPressed(PointerButton::Left);
  ui_->pointerMoved(150, 120);
  ui_->pointerReleased(PointerButton::Left);
  ui_->pointerPressed(PointerButton::Right);
  ui_->pointerReleased(PointerButton::Right);
  EXPECT_EQ(clicks_, 1);
  ui_->find("go")->setEnabled(false);
  click(150, 120);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(UiRootTest, AMessageBoxTakesEveryInputUntilAnswered) {
  std::vector<int> answers;
  const auto record = [&](int answer) { answers.push_back(answer); };
  ASSERT_TRUE(ui_->messageBox().show(
      {.title = "Title", .text = "Sure?", .buttons = {"Yes", "No"}, .onAnswer = record}));
  EXPECT_FALSE(
      ui_->messageBox().show({.title = "", .text = "Another", .buttons = {"OK"}, .onAnswer = record}));
  frame();
  click(150, 120);  // the screen's button, under the box's shade
  ui_->key({.key = "A"});
  EXPECT_EQ(clicks_, 0);
  EXPECT_TRUE(screen_->keys.empty());
  ui_->key({.key = "Escape"});  // the last button
  ASSERT_TRUE(
      ui_->messageBox().show({.title = "", .text = "Again", .buttons = {"Yes", "No"}, .onAnswer = record}));
  frame();
  ui_->key({.key = "Return"});  // the first button
  ASSERT_TRUE(
      ui_->messageBox().show({.title = "", .text = "Click", .buttons = {"Yes", "No"}, .onAnswer = record}));
  frame();
  const Rect no = ui_->find("message-box-button-1")->rect();
  click(no.x + no.width / 2, no.y + no.height / 2);
  frame();
  EXPECT_EQ(answers, (std::vector<int>{1, 0, 1}));
  click(150, 120);
  EXPECT_EQ(clicks_, 1);

  // Without buttons it stays, whatever is pressed.
  ASSERT_TRUE(ui_->messageBox().show({.title = "", .text = "Fatal", .buttons = {}, .onAnswer = record}));
  frame();
  ui_->key({.key = "Escape"});
  ui_->key({.key = "Return"});
  EXPECT_TRUE(ui_->messageBox().open());
  EXPECT_EQ(answers.size(), 3u);
}

TEST_F(UiRootTest, AScreenChangeWaitsForTheNextFrame) {
  std::unique_ptr<Screen> pending = std::make_unique<TestScreen>("second", [] {});
  // The screen's button replaces it while its own click runs.
  UiRoot& ui = *ui_;
  auto replacing =
      std::make_unique<TestScreen>("replacing", [&ui, &pending] { ui.setScreen(std::move(pending)); });
  ui.setScreen(std::move(replacing));
  frame();
  EXPECT_EQ(ui.screen()->name(), "replacing");
  click(150, 120);
  EXPECT_EQ(ui.screen()->name(), "replacing");
  frame();
  EXPECT_EQ(ui.screen()->name(), "second");
  EXPECT_EQ(ui.dump()["widgets"]["id"], "second");
}

TEST_F(UiRootTest, TheWheelScrollsTheListUnderThePointer) {
  frame();
  ui_->pointerMoved(500, 150);
  ui_->wheel(-2);  // towards the user: down the list
  EXPECT_FLOAT_EQ(ui_->find("item-0")->rect().y, 100 - 100);
  ui_->wheel(-100);  // no further than the last item
  EXPECT_FLOAT_EQ(ui_->find("item-9")->rect().bottom(), 300);
  ui_->wheel(100);
  EXPECT_FLOAT_EQ(ui_->find("item-0")->rect().y, 100);
  // Items scrolled out of the list are not under the pointer.
  ui_->wheel(-1);
  ui_->pointerMoved(500, 90);
  ui_->pointerPressed(PointerButton::Left);
  ui_->pointerReleased(PointerButton::Left);
  EXPECT_EQ(clicks_, 0);
}

TEST_F(UiRootTest, TheDumpTellsTheScreenItsWidgetsAndTheOverlays) {
  ui_->toasts().show("Saved");
  ui_->messageBox().show({.title = "", .text = "Hello", .buttons = {"OK"}, .onAnswer = {}});
  frame();
  const nlohmann::ordered_json dump = ui_->dump();
  EXPECT_EQ(dump["screen"], "first");
  EXPECT_EQ(dump["viewport"]["logical"], nlohmann::json({1024, 768}));
  const nlohmann::ordered_json& button = dump["widgets"]["children"][0];
  EXPECT_EQ(button["type"], "button");
  EXPECT_EQ(button["id"], "go");
  EXPECT_EQ(button["text"], "Go");
  EXPECT_EQ(button["rect"], nlohmann::json({100, 100, 200, 40}));
  EXPECT_EQ(dump["widgets"]["children"][1]["children"].size(), 10u);
  EXPECT_EQ(dump["toasts"], nlohmann::json({"Saved"}));
  EXPECT_NE(dump["messageBox"].dump().find("\"text\":\"Hello\""), std::string::npos)
      << dump["messageBox"].dump();
  EXPECT_EQ(dump["cursor"]["art"], false);
}

TEST(Toasts, GoAwayByThemselvesAndAtMostFourAreShown) {
  Toasts toasts;
  for (int i = 0; i < 6; ++i) toasts.show("toast " + std::to_string(i), 1 + i);
  EXPECT_EQ(toasts.texts(), (std::vector<std::string>{"toast 2", "toast 3", "toast 4", "toast 5"}));
  toasts.update(3.5);
  EXPECT_EQ(toasts.texts(), (std::vector<std::string>{"toast 3", "toast 4", "toast 5"}));
  toasts.update(10);
  EXPECT_TRUE(toasts.texts().empty());
}

}  // namespace
}  // namespace veldrun::gui
