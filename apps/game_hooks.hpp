#pragma once
// The game as the desktop window sees it: its scenes and the autopilot.
#include "desktop/desktop_app.hpp"

namespace kb::apps {

desktop::GameHooks DesktopGame();

}  // namespace kb::apps
