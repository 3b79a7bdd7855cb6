#include "desktop/desktop_app.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "desktop/gl_window.hpp"
#include "desktop/mixer_audio.hpp"
#include "desktop/offscreen_target.hpp"
#include "desktop/png_writer.hpp"
#include "desktop/renderer.hpp"
#include "desktop/sdl_browser.hpp"
#include "desktop/sdl_clipboard.hpp"
#include "desktop/sdl_input.hpp"
#include "frontend/pref_keys.hpp"
#include "platform/runtime.hpp"

namespace kb::desktop {
namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr float kMaxFrame = 0.1f;  // a longer frame (a stall, a breakpoint) is played as 0.1 s

using Options = DesktopOptions;

// Focus lost or sent to the background: the game hears of it (a running match
// pauses itself), and no key or stick stays held.
void OnFocusLost(Runtime& rt, SdlInput& input) {
  rt.NotifyFocusChanged(false);
  input.ReleaseAll();
  rt.input().ReleaseAll();
}

bool StartScene(Runtime& rt, const Options& o, const GameHooks& game) {
  game.install(rt);
  // A person starts at the splash; screenshots and demos go straight to a match.
  const bool straightToMatch = o.demo || !o.screenshot.empty();
  const std::string name = !o.scene.empty() ? o.scene : straightToMatch ? game.matchScene : game.firstScene;
  if (straightToMatch && name == game.matchScene) game.setUpDemoMatch(rt);
  if (!rt.LoadSceneNow(name)) {
    std::fprintf(stderr, "kickabout: no scene named \"%s\"\n", name.c_str());
    return false;
  }
  return true;
}

// Opens the window and readies the renderer on its context; says why not.
bool OpenWindowAndRenderer(const WindowOptions& wo, GlWindow& window, Renderer& renderer) {
  std::string error;
  if (!window.Open(wo, &error)) {
    std::fprintf(stderr, "kickabout: cannot open a window: %s\n", error.c_str());
    return false;
  }
  if (!renderer.Init(wo.gles, &error)) {
    std::fprintf(stderr, "kickabout: renderer: %s\n", error.c_str());
    return false;
  }
  return true;
}

int RunScreenshot(const Options& o, const GameHooks& game) {
  GlWindow window;
  WindowOptions wo;
  wo.width = 320;
  wo.height = 240;
  wo.hidden = true;
  wo.gles = o.gles;
  wo.vsync = false;
  Renderer renderer;
  if (!OpenWindowAndRenderer(wo, window, renderer)) return 1;
  OffscreenTarget target;
  if (!target.Create(o.width, o.height)) {
    std::fprintf(stderr, "kickabout: cannot create an offscreen target\n");
    return 1;
  }
  const Autoplay pilot = game.makeAutoplay(o.seed);  // made before the runtime, so it outlives it
  Runtime rt;
  rt.random().Seed(o.seed);
  // A screenshot touches no saved settings unless a file is named.
  if (o.prefsPath.empty()) rt.SetPreferences(MakeMemoryPreferences());
  else rt.SetPreferences(OpenGamePreferences(o.prefsPath));
  WriteFirstRunDefaults(rt.prefs(), prefvalues::kSoundOn);
  rt.SetScreenSize({static_cast<float>(o.width), static_cast<float>(o.height)});
  rt.AddInputSource(pilot.input.get());
  if (!StartScene(rt, o, game)) return 1;
  target.Bind();
  for (int i = 0; i < o.frames; ++i) {
    rt.Tick(kFixedFrame);
    pilot.afterFrame(rt);
    renderer.Render(rt, o.width, o.height, kFixedFrame, TouchOverlay{}, FrameStats{});
    target.FinishFrame();
  }
  const auto pixels = target.ReadPixels();
  rt.RemoveInputSource(pilot.input.get());
  if (!WritePng(o.screenshot, o.width, o.height, pixels)) {
    std::fprintf(stderr, "kickabout: cannot write %s\n", o.screenshot.c_str());
    return 1;
  }
  std::printf("wrote %s (%dx%d, %d frames)\n", o.screenshot.c_str(), o.width, o.height, o.frames);
  return 0;
}

// Window events: quitting, focus, the fullscreen and F3 keys. Every event
// goes on to the input too. False once the window is to close.
bool HandleWindowEvents(GlWindow& window, Runtime& rt, SdlInput& input, FrameStats& stats) {
  bool running = true;
  const Vec2 pixelScale{window.PixelScaleX(), window.PixelScaleY()};
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        running = false;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        OnFocusLost(rt, input);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        rt.NotifyFocusChanged(true);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
          OnFocusLost(rt, input);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) rt.NotifyFocusChanged(true);
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) {
          const SDL_Keycode k = e.key.keysym.sym;
          if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) window.ToggleFullscreen();
          if (k == SDLK_F3) stats.show = !stats.show;
        }
        break;
      default:
        break;
    }
    input.HandleEvent(e, rt, pixelScale);
  }
  return running;
}

// The screen size the game and the input lay out for: the drawable's pixels.
Vec2 FitToDrawable(const GlWindow& window, Runtime& rt, SdlInput& input) {
  int w = 0, h = 0;
  window.DrawableSize(&w, &h);
  const Vec2 size{static_cast<float>(w), static_cast<float>(h)};
  rt.SetScreenSize(size);
  input.SetScreen(size);
  return size;
}

// Times each frame's parts for the F3 overlay, smoothed over a few frames.
class FrameTimer {
 public:
  FrameTimer() : freq_(static_cast<double>(SDL_GetPerformanceFrequency())), last_(SDL_GetPerformanceCounter()) {}
  // Seconds since the last frame began; starts the new frame.
  float Begin() {
    frameStart_ = SDL_GetPerformanceCounter();
    real_ = Seconds(last_, frameStart_);
    last_ = frameStart_;
    return real_;
  }
  void SimulationDone() { simDone_ = SDL_GetPerformanceCounter(); }
  void DrawingDone(FrameStats& stats) {
    const Uint64 drawn = SDL_GetPerformanceCounter();
    const float k = 0.1f;
    stats.frameMs += (real_ * 1000.0f - stats.frameMs) * k;
    stats.simMs += (Seconds(frameStart_, simDone_) * 1000.0f - stats.simMs) * k;
    stats.renderMs += (Seconds(simDone_, drawn) * 1000.0f - stats.renderMs) * k;
    stats.fps = stats.frameMs > 0.0f ? 1000.0f / stats.frameMs : 0.0f;
  }

 private:
  float Seconds(Uint64 a, Uint64 b) const { return static_cast<float>(static_cast<double>(b - a) / freq_); }
  double freq_;
  Uint64 last_, frameStart_ = 0, simDone_ = 0;
  float real_ = 0.0f;
};

int RunWindow(const Options& o, const GameHooks& game) {
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  GlWindow window;
  WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.fullscreen = o.fullscreen;
  wo.gles = o.gles;
  Renderer renderer;
  if (!OpenWindowAndRenderer(wo, window, renderer)) return 1;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

  // Links open in the system's browser; the privacy policy is the page
  // installed with the game. Both outlive the runtime that points at them.
  SdlBrowser browser;
  SdlClipboard clipboard;
  DefaultApplication app;
  app.linkSettings.privacyPolicyPage = InstalledPageUrl("privacy.html");
  // Everything the runtime points at is made before it, so it outlives the
  // runtime on every return, the early ones included.
  MixerAudio audio;
  SdlInput input;
  Autoplay pilot;
  Runtime rt;
  rt.SetBrowser(&browser);
  rt.SetClipboard(&clipboard);
  rt.SetApplication(&app);
  rt.random().Seed(o.seed);
  rt.SetPreferences(OpenGamePreferences(o.prefsPath.empty() ? DefaultPreferencesPath() : std::filesystem::path(o.prefsPath)));
  // The main menu writes these on first run; until the game starts there, the
  // window does, so a fresh install plays the first-run match-up with sound on.
  WriteFirstRunDefaults(rt.prefs(), prefvalues::kSoundOn);
  if (audio.Open()) rt.SetAudioBackend(&audio);
  else std::fprintf(stderr, "kickabout: no sound device (%s); playing silently\n", SDL_GetError());

  if (o.demo) {
    pilot = game.makeAutoplay(o.seed);
    input.SetGameControls(false);
  }
  rt.AddInputSource(&input);
  if (pilot.input) rt.AddInputSource(pilot.input.get());
  FitToDrawable(window, rt, input);
  if (!StartScene(rt, o, game)) return 1;

  FrameStats stats;
  FrameTimer timer;
  while (!rt.application().quitRequested() && HandleWindowEvents(window, rt, input, stats)) {
    const Vec2 size = FitToDrawable(window, rt, input);
    const float dt = std::clamp(timer.Begin(), 0.0f, kMaxFrame);
    rt.Tick(dt);
    if (pilot.afterFrame) pilot.afterFrame(rt);
    timer.SimulationDone();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer.Render(rt, static_cast<int>(size.x), static_cast<int>(size.y), dt, input.Overlay(rt), stats);
    timer.DrawingDone(stats);
    window.Swap();
  }
  rt.RemoveInputSource(&input);
  if (pilot.input) rt.RemoveInputSource(pilot.input.get());
  rt.SetAudioBackend(nullptr);
  return 0;
}

}  // namespace

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!w || !*w)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool real = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return real;
}

int RunDesktop(const DesktopOptions& o, const GameHooks& game) {
  SDL_SetMainReady();
  int rc = 0;
  if (!o.screenshot.empty()) rc = RunScreenshot(o, game);
  else rc = RunWindow(o, game);
  SDL_Quit();
  return rc;
}

}  // namespace kb::desktop
