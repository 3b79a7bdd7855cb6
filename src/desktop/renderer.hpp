#pragma once
// The OpenGL renderer: reads the runtime's cameras, mesh renderers, figures,
// particle systems, UI elements and GUI draws after each frame and draws them.
// Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context (loaded by epoxy).
#include <memory>
#include <string>
#include <vector>

#include "desktop/overlays.hpp"

namespace kb {
class Runtime;
}

namespace kb::desktop {

struct ReplayView;

// The parts of a frame; all drawn by default. A benchmark leaves one out to
// measure what it costs (bench/bench_render.cpp).
struct RenderParts {
  bool smallViews = true;  // the mini-map
  bool figures = true;     // players and keepers (main view)
  bool shadows = true;     // their blob shadows
  bool particles = true;   // the goal celebration
  bool ui = true;          // the UI trees, GUI bars and overlays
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
  // While set, the views show this instead: the ball and figures where it
  // says, the main view from its camera (a goal replay). Not owned; null: the
  // scene as it stands.
  void SetReplayView(const ReplayView* view);
  void SetParts(const RenderParts& parts);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kb::desktop
