#pragma once
// An SDL window with an OpenGL 3.3 core or OpenGL ES 3.0 context.
#include <SDL.h>

#include <cstddef>
#include <deque>
#include <string>

namespace kb::desktop {

struct WindowOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool hidden = false;  // offscreen work (screenshots, benchmarks)
  bool gles = false;
  bool vsync = true;
  const char* title = "Kickabout";
};

class GlWindow {
 public:
  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Initialises SDL video and opens the window; false with a reason on failure.
  bool Open(const WindowOptions& options, std::string* error);
  // Drawable size in pixels (differs from the window size on high-DPI screens).
  void DrawableSize(int* w, int* h) const;
  // Drawable pixels per window point.
  float PixelScaleX() const;
  float PixelScaleY() const;
  void ToggleFullscreen();
  // Shows the frame drawn. Then waits while more than kFramesInFlight
  // frames are still being drawn: not every driver's swap waits (a software
  // rasteriser on a virtual display may queue frame after frame, each holding
  // its buffers, until memory runs out). Every kTrimEvery swaps, before that
  // wait, the heap's free pages go back to the system (see heap_trim.hpp).
  void Swap();

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  static constexpr std::size_t kFramesInFlight = 2;
  static constexpr unsigned kTrimEvery = 120;  // two seconds at 60 frames a second
  unsigned swaps_ = 0;
  std::deque<void*> frameFences_;  // GLsync of the frames swapped, oldest first
};

}  // namespace kb::desktop
