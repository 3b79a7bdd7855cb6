#pragma once
// The OpenGL renderer: reads the runtime's cameras, mesh renderers, figures,
// particle systems, UI elements and GUI draws after each frame and draws them.
// Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context (loaded by epoxy).
#include <cstdint>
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

// The F3 overlay.
struct FrameStats {
  bool show = false;
  float frameMs = 0.0f, simMs = 0.0f, renderMs = 0.0f, fps = 0.0f;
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

// An offscreen colour + depth target (screenshots, benchmarks, hidden windows).
class OffscreenTarget {
 public:
  ~OffscreenTarget();
  bool Create(int width, int height);
  void Bind() const;
  // Waits until the frame drawn is complete. A window's swap paces its frames;
  // an off-screen loop has none, and without this wait the driver queues frame
  // after frame, with everything each one uses, and memory grows with every frame.
  void FinishFrame() const;
  // Pixels of the target, RGBA, row 0 at the top.
  std::vector<std::uint8_t> ReadPixels() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

// The GLSL header for the context kind; shared by every shader.
const char* ShaderHeader(bool gles);

}  // namespace kb::desktop
