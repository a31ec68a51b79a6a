/*
 * Shows start-up progress on the splash and turns questions into blocking calls. Each question
 * opens a message box and runs window frames until its callback stores an answer. A closed window
 * surfaces as WindowClosedError from the frame or redraw, which unwinds the waiting caller. Labels
 * come from the string table once stringsLoaded() has handed it over.
 */
#include "engine/app/window/window_startup_ui.h"

#include <optional>

namespace veldrun::app {

const Strings& WindowStartupUi::strings() const {
  // Start-up loads the strings before it can ask anything; until then
  // labels show as themselves.
  static const Strings none;
  return strings_ ? *strings_ : none;
}

void WindowStartupUi::frame() {
  if (!frames_.frame()) throw WindowClosedError();
}

void WindowStartupUi::showProgress(const std::string& text) {
  gui::SplashTexts texts = splash_.texts();
  texts.loading = text;
  splash_.setTexts(std::move(texts));
  // Progress may come once per file: the splash is drawn again only now and then.
  const auto now = std::chrono::steady_clock::now();
  // The text is already set, so a skipped redraw loses nothing: the next one shows the latest
  // text.
  if (now - lastRefresh_ < kRefreshInterval) return;
  lastRefresh_ = now;
  if (!frames_.refresh()) throw WindowClosedError();
}

void WindowStartupUi::stringsLoaded(const Strings& strings) {
  // Only the address is kept, so the table must outlive every later use of strings().
  strings_ = &strings;
  // The current loading text is passed back in, so the progress line survives the change of the
  // other two.
  splash_.setTexts({.loading = splash_.texts().loading,
                    .copyright = strings.get("TXT_COPYRIGHT") + "\n" + strings.get("GUI:WWBrand"),
                    .disclaimer = strings.get("TS:Disclaimer")});
}

int WindowStartupUi::ask(const std::string& title, const std::string& text,
                         std::vector<std::string> buttons) {
  std::optional<int> answer;
  ui_.messageBox().show(
      {.title = title, .text = text, .buttons = std::move(buttons), .onAnswer = [&](int chosen) {
         answer = chosen;
       }});
  while (!answer) frame();
  return *answer;
}

GameResChoice WindowStartupUi::askForGameResources(const std::string& message) {
  const Strings& texts = strings();
  const int answer =
      ask(texts.get("GUI:GameResTitle"), message + "\n\n" + texts.get("GUI:GameResPrompt"),
          {texts.get("GUI:SelectGameFolder"), texts.get("GUI:UseDemoContent"), texts.get("GUI:Cancel")});
  // The cases follow the order of the buttons above; any other index counts as Cancel.
  switch (answer) {
    case 0:
      return GameResChoice::PickFolder;
    case 1:
      return GameResChoice::UseDemoContent;
    default:
      return GameResChoice::Cancel;
  }
}

std::optional<std::filesystem::path> WindowStartupUi::pickFolder(const std::string& title) {
  const std::optional<std::vector<std::string>> picked = dialogs_.open(
      {.directory = true, .multiple = false, .recursive = false, .title = title, .filters = {}});
  // A dismissed dialog and an empty selection look the same to the caller.
  if (!picked || picked->empty()) return std::nullopt;
  return std::filesystem::path(picked->front());
}

void WindowStartupUi::alert(const std::string& message) {
  ask("", message, {strings().get("GUI:OK")});
}

}  // namespace veldrun::app
