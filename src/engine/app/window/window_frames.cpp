/*
 * Drives the window one frame at a time and connects it to whichever interface is shown. A frame
 * posts the script's due steps to the window, polls them back together with real input, and hands
 * them to the interface in its logical coordinates; then it updates, draws, writes the checks and
 * presents. The frame count and the script position belong to this object, not to the interface,
 * so both carry on when show() swaps one interface for another. refresh() is the short form for
 * long work between frames: it hears window events and redraws, but counts nothing.
 */
#include "engine/app/window/window_frames.h"

#include <fstream>
#include <thread>

#include "common/log.h"
#include "engine/data/formats/png_writer.h"
#include "engine/render/gl/render_target.h"

namespace veldrun::app {

namespace {

constexpr std::string_view kComponent = "Window";
// A frame takes at least this long, so a window without vsync (a virtual
// display) does not spin.
constexpr std::chrono::milliseconds kMinimumFrame(15);

gui::PointerButton pointerButtonOf(platform::MouseButton button) {
  switch (button) {
    case platform::MouseButton::Left:
      return gui::PointerButton::Left;
    case platform::MouseButton::Middle:
      return gui::PointerButton::Middle;
    case platform::MouseButton::Right:
      return gui::PointerButton::Right;
  }
  // Reached only by a value outside the enum, which then counts as the left button.
  return gui::PointerButton::Left;
}

}  // namespace

WindowFrames::WindowFrames(platform::Window& window, const WindowOptions& options,
                           std::vector<ScriptStep> script)
    : window_(window),
      options_(options),
      script_(std::move(script)),
      device_(std::make_unique<render::gl::Device>()),
      fonts_(std::make_unique<render::Fonts>(render::systemFontFiles())),
      canvas_(std::make_unique<render::Canvas>(*device_, *fonts_)),
      last_(std::chrono::steady_clock::now()) {
  // Hidden for as long as this object lives; the destructor brings it back.
  window_.showSystemCursor(false);
}

WindowFrames::~WindowFrames() {
  window_.showSystemCursor(true);
}

// Only stored: an interface already shown keeps its layout until the next show() or resize.
void WindowFrames::setConfiguredViewport(gui::Size size, bool configLoaded) {
  configured_ = size;
  configLoaded_ = configLoaded;
}

gui::Viewport WindowFrames::computeViewport() const {
  const platform::WindowSize drawable = window_.drawableSize();
  return gui::computeViewport({.available = {drawable.width, drawable.height},
                               .preferred = std::nullopt,
                               .configured = configured_,
                               .configLoaded = configLoaded_,
                               .maxSide = device_->maxTextureSide()});
}

// The interface is not owned. It must outlive its time here, so callers pass null or another one
// before it goes.
void WindowFrames::show(gui::UiRoot* ui) {
  ui_ = ui;
  if (!ui_) return;
  // The viewport comes first, because the pointer's window pixels are turned into logical ones
  // through it.
  ui_->setViewport(computeViewport());
  // The pointer is where it was over the interface before.
  ui_->pointerMoved(ui_->viewport().toLogicalX(pointer_.x), ui_->viewport().toLogicalY(pointer_.y));
}

// Reading the request clears it, so one Ctrl+R causes one restart.
bool WindowFrames::takeRestartRequest() {
  const bool asked = restartRequested_;
  restartRequested_ = false;
  return asked;
}

// Plays the steps due and moves past them for good; a step is not repeated after a restart, as
// neither nextStep_ nor frame_ goes back.
void WindowFrames::playScriptSteps() {
  for (; nextStep_ < script_.size() && script_[nextStep_].frame <= frame_; ++nextStep_) {
    const ScriptStep& step = script_[nextStep_];
    using Kind = platform::InputEventKind;
    switch (step.action) {
      case ScriptAction::Move:
        window_.post(platform::InputEvent::pointer(Kind::MouseMove, step.x, step.y));
        break;
      case ScriptAction::Click: {
        int x = step.x, y = step.y;
        if (!step.widgetId.empty()) {
          // Looked up while the steps are being posted, before the events of this frame reach the
          // interface. A widget that an earlier step of the same frame brings up is not found yet;
          // its click belongs in a later frame.
          gui::Widget* widget = ui_ ? ui_->find(step.widgetId) : nullptr;
          if (!widget) {
            log::warn(kComponent, "Script: no widget \"{}\" at frame {}.", step.widgetId, frame_);
            break;
          }
          const gui::Viewport& viewport = ui_->viewport();
          // The centre is found in logical units, then scaled to window pixels, since posted
          // events carry those: a widget at 100 with width 50 gives logical 125.
          x = viewport.toWindowX(widget->rect().x + widget->rect().width / 2);
          y = viewport.toWindowY(widget->rect().y + widget->rect().height / 2);
        }
        const platform::MouseButton button =
            step.rightButton ? platform::MouseButton::Right : platform::MouseButton::Left;
        window_.post(platform::InputEvent::pointer(Kind::MouseMove, x, y));
        window_.post(platform::InputEvent::pointer(Kind::MouseDown, x, y, button));
        window_.post(platform::InputEvent::pointer(Kind::MouseUp, x, y, button));
        break;
      }
      case ScriptAction::Wheel:
        window_.post(platform::InputEvent::wheel(step.y));
        break;
      case ScriptAction::Key: {
        const platform::KeyModifiers modifiers{.shift = step.shift, .ctrl = step.ctrl, .alt = step.alt};
        window_.post(platform::InputEvent::keyboard(Kind::KeyDown, step.text, modifiers));
        window_.post(platform::InputEvent::keyboard(Kind::KeyUp, step.text, modifiers));
        break;
      }
      case ScriptAction::Text:
        window_.post(platform::InputEvent::typed(step.text));
        break;
      case ScriptAction::Quit:
        window_.post(platform::InputEvent::quit());
        break;
    }
  }
}

// Kept apart from dispatch() so that refresh() can hear these events without passing any input to
// the interface.
bool WindowFrames::dispatchWindowEvent(const platform::InputEvent& event) {
  using Kind = platform::InputEventKind;
  switch (event.kind) {
    case Kind::Quit:
      open_ = false;
      return true;
    case Kind::Minimized:
      minimized_ = true;
      return true;
    case Kind::Restored:
    case Kind::Resized:
      // Asked of the window, not taken from the event, because a resize alone does not tell
      // whether it is minimised.
      minimized_ = window_.minimized();
      // No layout while minimised: the window has no size to lay out in.
      if (!minimized_ && ui_) ui_->setViewport(computeViewport());
      return true;
    default:
      return false;
  }
}

void WindowFrames::dispatch(const platform::InputEvent& event) {
  using Kind = platform::InputEventKind;
  // Window events come first, so closing works even with no interface shown.
  if (dispatchWindowEvent(event) || !ui_) return;
  const gui::Viewport& viewport = ui_->viewport();
  // Remembered in window pixels for show(), which places the pointer on the next interface.
  if (event.kind == Kind::MouseMove || event.kind == Kind::MouseDown || event.kind == Kind::MouseUp)
    pointer_ = {static_cast<float>(event.x), static_cast<float>(event.y)};
  switch (event.kind) {
    case Kind::MouseMove:
      ui_->pointerMoved(viewport.toLogicalX(static_cast<float>(event.x)),
                        viewport.toLogicalY(static_cast<float>(event.y)));
      break;
    case Kind::MouseDown:
      // The interface's press takes no position, so the pointer is moved to the event's place
      // first; the release below does the same.
      ui_->pointerMoved(viewport.toLogicalX(static_cast<float>(event.x)),
                        viewport.toLogicalY(static_cast<float>(event.y)));
      ui_->pointerPressed(pointerButtonOf(event.button));
      break;
    case Kind::MouseUp:
      ui_->pointerMoved(viewport.toLogicalX(static_cast<float>(event.x)),
                        viewport.toLogicalY(static_cast<float>(event.y)));
      ui_->pointerReleased(pointerButtonOf(event.button));
      break;
    case Kind::Wheel:
      ui_->wheel(static_cast<float>(event.y));
      break;
    case Kind::KeyDown:
      // Taken here and not passed on, so an interface never sees Ctrl+R as a key.
      if (event.modifiers.ctrl && event.key == "R") {
        restartRequested_ = true;
        break;
      }
      ui_->key({.key = event.key,
                .shift = event.modifiers.shift,
                .ctrl = event.modifiers.ctrl,
                .alt = event.modifiers.alt});
      break;
    case Kind::Text:
      ui_->text(event.text);
      break;
    default:
      break;
  }
}

void WindowFrames::draw() {
  const platform::WindowSize drawable = window_.drawableSize();
  // The target is bound at the full drawable size, so the clear below reaches the bars as well.
  render::gl::RenderTarget::bindWindow(drawable.width, drawable.height);
  // The bars beside (or above and below) the interface stay black.
  device_->clear({0, 0, 0, 1});
  if (!ui_) return;
  const gui::Viewport& viewport = ui_->viewport();
  canvas_->begin(drawable.width, drawable.height, viewport.scale,
                 {static_cast<float>(viewport.offsetX), static_cast<float>(viewport.offsetY)});
  // In logical units, as begin() has set the scale and offset. It keeps anything drawn past the
  // interface's edge off the bars.
  canvas_->pushClip(
      {0, 0, static_cast<float>(viewport.logical.width), static_cast<float>(viewport.logical.height)});
  ui_->draw(*canvas_);
  canvas_->end();
}

// Must run after draw() and before present(), as a back buffer's contents are undefined once
// swapped. A minimised frame skips it, so files asked for that frame are not written.
void WindowFrames::writeChecks() {
  for (const FrameFile& shot : options_.screenshots) {
    if (shot.frame != frame_) continue;
    const platform::WindowSize drawable = window_.drawableSize();
    const Bitmap pixels = render::gl::RenderTarget::readWindowPixels(drawable.width, drawable.height);
    // A picture that cannot be written is logged, and the run goes on.
    try {
      writePng(shot.file, pixels.data(), pixels.width(), pixels.height(), 4);
      log::info(kComponent, "Frame {} written to {}", frame_, shot.file.string());
    } catch (const std::exception& e) {
      log::error(kComponent, "Could not write the picture of frame {}: {}", frame_, e.what());
    }
  }
  for (const FrameFile& dump : options_.uiDumps) {
    if (dump.frame != frame_) continue;
    // With no interface shown the dump still gets written, holding only the frame number.
    nlohmann::ordered_json json = ui_ ? ui_->dump() : nlohmann::ordered_json::object();
    json["frame"] = frame_;
    std::ofstream out(dump.file, std::ios::binary);
    out << json.dump(2) << "\n";
    // One check after writing also covers a file that did not open, since writes to a failed
    // stream do nothing.
    if (!out)
      log::error(kComponent, "Could not write the interface dump of frame {} to {}", frame_,
                 dump.file.string());
  }
}

bool WindowFrames::refresh() {
  if (!open_) return false;
  for (const platform::InputEvent& event : window_.pollEvents()) dispatchWindowEvent(event);
  // No time passes for the interface here, and last_ is left alone, so the next counted frame gets
  // the whole span since the one before it.
  if (ui_) ui_->update(0);
  if (!minimized_) {
    draw();
    window_.present();
  }
  return open_;
}

bool WindowFrames::frame() {
  if (!open_) return false;
  // Counted before the script plays, so the first frame is 1 and a step "at 1" runs in it.
  ++frame_;
  playScriptSteps();
  for (const platform::InputEvent& event : window_.pollEvents()) dispatch(event);
  const auto now = std::chrono::steady_clock::now();
  // The time between the same point of two frames, so drawing, presenting and sleeping are all
  // included.
  const double seconds = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  if (ui_) ui_->update(seconds);
  if (!minimized_) {
    draw();
    writeChecks();
    window_.present();
  }
  // Outside the check above, so the sound is also kept going while the window is minimised.
  if (frameListener_) frameListener_();
  // The last frame is still drawn and presented: with a limit of 3, the third call does its work
  // and returns false.
  if (options_.quitAfterFrames && frame_ >= *options_.quitAfterFrames) open_ = false;
  const auto spent = std::chrono::steady_clock::now() - now;
  // Measured from after the events were read: 4 ms of work sleeps 11 more, while a present that
  // waits for a 60 Hz display already takes over 15 and adds no sleep.
  if (spent < kMinimumFrame) std::this_thread::sleep_for(kMinimumFrame - spent);
  return open_;
}

}  // namespace veldrun::app
