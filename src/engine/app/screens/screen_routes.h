// The interface's routes for a started content: "/" the first screen (the
// map list) and "/map/FILE" the map viewer; any other route is logged and
// the screen stays. The map viewer draws with `device`.
#pragma once

#include "engine/app/startup/content_start.h"
#include "engine/gui/router.h"
#include "engine/gui/ui_root.h"
#include "engine/render/gl/device.h"

namespace veldrun::app {

void registerRoutes(gui::Router& router, gui::UiRoot& ui, ContentStart& content, render::gl::Device& device);

}  // namespace veldrun::app
