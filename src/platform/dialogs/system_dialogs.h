// The dialogs of this desktop: its dialog program when one is installed
// (kdialog first in a KDE session, else zenity), else SDL message boxes.
#pragma once

#include <memory>

#include "platform/dialogs/dialogs.h"

namespace veldrun::platform {

std::unique_ptr<Dialogs> makeSystemDialogs();

}  // namespace veldrun::platform
