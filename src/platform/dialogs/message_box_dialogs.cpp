/*
 * Answers the dialog interface with SDL message boxes alone. Messages go to SDL's simple box, and
 * ask and confirm share one two-button helper that differs only in its labels. The pickers show
 * nothing: they log a warning and return nullopt, which callers read as a cancel.
 */
#include "platform/dialogs/message_box_dialogs.h"

#include <SDL.h>

#include "common/log.h"

namespace veldrun::platform {

namespace {

constexpr const char* kNoPicker =
    "No file dialog program (zenity or kdialog) is installed; install one to pick files";

// Returns true only when the accepting button was pressed. Return triggers that button and Escape
// the refusing one.
bool question(const std::string& title, const std::string& text, const char* yes, const char* no) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes},
  };
  // The 2 must match the number of entries in buttons; the null pointers mean no parent window and
  // the default colours.
  SDL_MessageBoxData box{
      SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), text.c_str(), 2, buttons, nullptr};
  int pressed = 0;
  // A box that could not be shown counts as a refusal, so nothing is accepted that the user never
  // saw.
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    log::warn("Dialogs", "Could not show a message box: {}", SDL_GetError());
    return false;
  }
  // SDL reports -1 when the box is closed without a button, which also reads as a refusal.
  return pressed == 1;
}

}  // namespace

std::optional<std::vector<std::string>> MessageBoxDialogs::open(const OpenOptions&) {
  log::warn("Dialogs", "{}", kNoPicker);
  return std::nullopt;
}

std::optional<std::string> MessageBoxDialogs::save(const SaveOptions&) {
  log::warn("Dialogs", "{}", kNoPicker);
  return std::nullopt;
}

void MessageBoxDialogs::message(MessageKind kind, const std::string& title, const std::string& text) {
  Uint32 flags = kind == MessageKind::Info      ? SDL_MESSAGEBOX_INFORMATION
                 : kind == MessageKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                : SDL_MESSAGEBOX_ERROR;
  if (SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), nullptr) != 0) {
    log::warn("Dialogs", "Could not show a message box: {}", SDL_GetError());
  }
}

bool MessageBoxDialogs::ask(const std::string& title, const std::string& text) {
  return question(title, text, "Yes", "No");
}

bool MessageBoxDialogs::confirm(const std::string& title, const std::string& text) {
  return question(title, text, "OK", "Cancel");
}

}  // namespace veldrun::platform
