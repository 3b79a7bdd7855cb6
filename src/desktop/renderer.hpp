#pragma once
// The OpenGL renderer: reads the runtime's cameras, mesh renderers, figures,
// particle systems, UI elements and GUI draws after each frame and draws them.
// Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context (loaded by epoxy).
#include <memory>
#include <string>
#include <vector>

#include "platform/math.hpp"

namespace kb {
class Runtime;
}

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
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles shaders and loads fonts; `gles` picks the GLSL ES 3.00 header.
  bool Init(bool gles, std::string* error);
  // Draws one frame into the bound framebuffer of `width`×`height` pixels.
  // `dt` advances renderer-only effects (particles, pose blending).
  void Render(Runtime& runtime, int width, int height, float dt, const TouchOverlay& touch, const FrameStats& stats);
  int drawCalls() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kb::desktop
