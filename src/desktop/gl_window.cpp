#include "desktop/gl_window.hpp"

#include "desktop/gl_api.hpp"
#include "desktop/heap_trim.hpp"

namespace kb::desktop {

GlWindow::~GlWindow() {
  for (void* fence : frameFences_) glDeleteSync(static_cast<GLsync>(fence));
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlWindow::Open(const WindowOptions& o, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  SDL_GL_ResetAttributes();
  if (o.gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(o.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) {
    if (error) *error = SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    if (error) *error = SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Adaptive vsync first, then plain vsync; a driver without either just runs free.
  if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  return true;
}

void GlWindow::Swap() {
  SDL_GL_SwapWindow(window_);
  // While the rasteriser's threads draw the frames queued: the main thread
  // would only wait for them below.
  if (++swaps_ % kTrimEvery == 0) ReturnFreeHeapPages();
#ifdef __EMSCRIPTEN__
  // The browser shows one frame per animation frame and queues none, and a
  // page may not block: WebGL refuses client waits longer than its maximum
  // (zero in Chromium) and warns on every such call.
#else
  frameFences_.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  while (frameFences_.size() > kFramesInFlight) {
    auto oldest = static_cast<GLsync>(frameFences_.front());
    frameFences_.pop_front();
    if (oldest) {
      constexpr GLuint64 kOneSecond = 1000000000ull;  // a driver that never signals does not hang the game
      glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kOneSecond);
      glDeleteSync(oldest);
    }
  }
#endif
}

void GlWindow::DrawableSize(int* w, int* h) const { SDL_GL_GetDrawableSize(window_, w, h); }

float GlWindow::PixelScaleX() const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
}

float GlWindow::PixelScaleY() const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
}

void GlWindow::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace kb::desktop
