#pragma once
// What the window draws over the game besides its UI: the touch stick and the
// F3 figures. The input fills the first, the app the second, the renderer's UI
// pass draws both.
#include <string>
#include <vector>

#include "platform/math.hpp"

namespace kb::desktop {

// The on-screen stick (drawn over the UI while shown).
struct TouchOverlay {
  bool visible = false;
  Vec2 stickCentre{0.0f};  // screen pixels, y down
  float stickRadius = 0.0f;
  Vec2 knob{0.0f};
};

// The F3 overlay: the frame's times, and the game's own lines (the match's
// phase, clock, ball and players), drawn top left over everything.
struct FrameStats {
  bool show = false;
  float frameMs = 0.0f, simMs = 0.0f, renderMs = 0.0f, fps = 0.0f;
  float physicsMs = 0.0f, scriptsMs = 0.0f;  // the game's step split, as the runtime measured it
  std::vector<std::string> lines;
  std::string banner;  // drawn big at the top centre when set ("REPLAY")
};

}  // namespace kb::desktop
