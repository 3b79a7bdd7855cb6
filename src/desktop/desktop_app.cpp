#include "desktop/desktop_app.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "desktop/browser_probe.hpp"
#endif

#include "desktop/browser_saves.hpp"
#include "desktop/frame_log.hpp"
#include "desktop/gl_api.hpp"
#include "desktop/gl_window.hpp"
#include "desktop/goal_replay.hpp"
#include "desktop/mixer_audio.hpp"
#include "desktop/offscreen_target.hpp"
#include "desktop/png_writer.hpp"
#include "desktop/renderer.hpp"
#include "desktop/sdl_browser.hpp"
#include "desktop/sdl_clipboard.hpp"
#include "desktop/sdl_input.hpp"
#include "desktop/window_replay.hpp"
#include "game_base/pref_keys.hpp"
#include "platform/runtime.hpp"

namespace kb::desktop {
namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr float kMaxFrame = 0.1f;
#ifdef __EMSCRIPTEN__
constexpr bool kGlesOnly = true;  // WebGL 2 is OpenGL ES 3.0, and a browser has nothing else
#else
constexpr bool kGlesOnly = false;
#endif  // a longer frame (a stall, a breakpoint) is played as 0.1 s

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

// The game's lines for the F3 overlay, asked for only while it shows.
void FillOverlayLines(FrameStats& stats, const Runtime& rt,
                      const std::function<std::vector<std::string>(const Runtime&)>& lines) {
  if (stats.show && lines) stats.lines = lines(rt);
  else stats.lines.clear();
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
  rt.SetFramesDrawn(true);
  rt.random().Seed(o.seed);
  // A screenshot touches no saved settings unless a file is named.
  if (o.prefsPath.empty()) rt.SetPreferences(MakeMemoryPreferences());
  else rt.SetPreferences(OpenGamePreferences(o.prefsPath));
  WriteFirstRunDefaults(rt.prefs(), prefvalues::kSoundOn);
  rt.SetScreenSize({static_cast<float>(o.width), static_cast<float>(o.height)});
  target.Bind();
  // The overlay of a picture shows the game's step as the runtime timed it;
  // drawing is not timed here (the picture is read back, not shown).
  FrameStats stats;
  stats.show = o.debugOverlay;
  rt.SetFrameTiming(o.debugOverlay);
  if (!o.shot.empty()) {
    // The screen comes up headless; the window draws it as it stands.
    game.install(rt);
    if (!game.setUpShot(rt, o.shot, o.seed)) {
      std::fprintf(stderr, "kickabout: the screen \"%s\" did not come up\n", o.shot.c_str());
      return 1;
    }
    FillOverlayLines(stats, rt, game.debugLines);
    for (int i = 0; i < 2; ++i) {
      renderer.Render(rt, o.width, o.height, 0.0f, TouchOverlay{}, stats);
      target.FinishFrame();
    }
  } else {
    rt.AddInputSource(pilot.input.get());
    // With --record the frames played are kept, even short of full time.
    std::unique_ptr<ReplayKeeper> keeper;
    if (!o.record.empty()) {
      keeper = std::make_unique<ReplayKeeper>(game.replayRules, o.seed, o.record, "");
      rt.SetInputTap(&keeper->recorder());
    }
    if (!StartScene(rt, o, game)) return 1;
    GoalReplay goals;
    for (int i = 0; i < o.frames; ++i) {
      rt.Tick(kFixedFrame);
      pilot.afterFrame(rt);
      goals.AfterFrame(rt, GoalReplaysOn(rt.prefs()));
      goals.Advance(kFixedFrame);
      stats.physicsMs = rt.frameTimes().physicsMs;
      stats.scriptsMs = rt.frameTimes().scriptsMs;
      stats.banner = goals.showing() ? "REPLAY" : "";
      FillOverlayLines(stats, rt, game.debugLines);
      renderer.SetReplayView(goals.showing() ? &goals.view() : nullptr);
      renderer.Render(rt, o.width, o.height, kFixedFrame, TouchOverlay{}, stats);
      target.FinishFrame();
    }
    renderer.SetReplayView(nullptr);
    if (keeper) {
      keeper->KeepUnfinished(rt);
      rt.SetInputTap(nullptr);
    }
    rt.RemoveInputSource(pilot.input.get());
  }
  const auto pixels = target.ReadPixels();
  std::string why;
  if (!WritePng(o.screenshot, o.width, o.height, pixels, &why)) {
    std::fprintf(stderr, "kickabout: cannot write %s (%s); no picture was written\n", o.screenshot.c_str(),
                 why.c_str());
    return 1;
  }
  std::printf("wrote %s (%dx%d, %d frames)\n", o.screenshot.c_str(), o.width, o.height, o.frames);
  return 0;
}

// Window events: quitting, focus, the fullscreen and F3 keys. Every event
// goes on to the input too. False once the window is to close.
bool HandleWindowEvents(GlWindow& window, Runtime& rt, SdlInput& input, FrameStats& stats,
                        WindowPlayback* playback) {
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
        // A browser tab that is hidden sends HIDDEN (and no focus event).
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
            e.window.event == SDL_WINDOWEVENT_HIDDEN)
          OnFocusLost(rt, input);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) rt.NotifyFocusChanged(true);
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) {
          const SDL_Keycode k = e.key.keysym.sym;
          if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) window.ToggleFullscreen();
          if (k == SDLK_F3) stats.show = !stats.show;
          if (playback && playback->HandleKey(k)) continue;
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
  // The next frame is timed from now (not from a slow start-up before it).
  void Restart() { last_ = SDL_GetPerformanceCounter(); }
  // Seconds since the last frame began; starts the new frame.
  float Begin() {
    frameStart_ = SDL_GetPerformanceCounter();
    real_ = Seconds(last_, frameStart_);
    last_ = frameStart_;
    return real_;
  }
  void SimulationDone() { simDone_ = SDL_GetPerformanceCounter(); }
  void DrawingDone(FrameStats& stats, const Runtime::FrameTimes& game) {
    const Uint64 drawn = SDL_GetPerformanceCounter();
    const float k = 0.1f;
    stats.frameMs += (real_ * 1000.0f - stats.frameMs) * k;
    stats.simMs += (Seconds(frameStart_, simDone_) * 1000.0f - stats.simMs) * k;
    stats.renderMs += (Seconds(simDone_, drawn) * 1000.0f - stats.renderMs) * k;
    stats.physicsMs += (game.physicsMs - stats.physicsMs) * k;
    stats.scriptsMs += (game.scriptsMs - stats.scriptsMs) * k;
    stats.fps = stats.frameMs > 0.0f ? 1000.0f / stats.frameMs : 0.0f;
  }

 private:
  float Seconds(Uint64 a, Uint64 b) const { return static_cast<float>(static_cast<double>(b - a) / freq_); }
  double freq_;
  Uint64 last_, frameStart_ = 0, simDone_ = 0;
  float real_ = 0.0f;
};

// Everything a window run keeps from frame to frame. Members are made in this
// order and freed in the reverse: the window's GL context outlives the
// renderer, and everything the runtime points at outlives the runtime.
class WindowRun {
 public:
  ~WindowRun() {
#ifdef __EMSCRIPTEN__
    SetProbedRuntime(nullptr);
#endif
    rt_.RemoveInputSource(&input_);
    if (pilot_.input) rt_.RemoveInputSource(pilot_.input.get());
    if (playback_) playback_->End(rt_);
    rt_.SetInputTap(nullptr);
    rt_.SetAudioBackend(nullptr);
  }

  // Opens the window, the sound and the store, and loads the first scene;
  // false (with a message printed) when the game cannot start.
  bool Start(const Options& o, const GameHooks& game) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen;
    wo.gles = o.gles || kGlesOnly;
    if (!OpenWindowAndRenderer(wo, window_, renderer_)) return false;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Links open in the system's browser; the privacy policy is the page
    // installed with the game.
    app_.linkSettings.privacyPolicyPage = InstalledPageUrl("privacy.html");
#ifdef __EMSCRIPTEN__
    app_.quitAllowed = false;  // the person closes the tab; the menus show no Exit
#endif
    rt_.SetFramesDrawn(true);
    rt_.SetBrowser(&browser_);
    rt_.SetClipboard(&clipboard_);
    rt_.SetApplication(&app_);
    rt_.random().Seed(o.seed);
    prefsPath_ = o.prefsPath.empty() ? DefaultPreferencesPath().string() : o.prefsPath;
    menuScene_ = game.menuScene;
    // A replay plays on a store in memory: the player's is opened only when
    // the replay is left for the menu.
    if (o.replay.empty()) OpenPlayersStore();
    if (audio_.Open()) rt_.SetAudioBackend(&audio_);
    else std::fprintf(stderr, "kickabout: no sound device (%s); playing silently\n", SDL_GetError());
    keeper_ = std::make_unique<ReplayKeeper>(game.replayRules, o.seed, o.record, ReplaysFolder(prefsPath_));
    if (!o.replay.empty()) {
      replay::Recording recording;
      std::string why;
      if (!LoadReplayForWindow(o.replay, recording, why)) {
        std::fprintf(stderr, "kickabout: %s\n", why.c_str());
        return false;
      }
      replayScreen_ = recording.start.screen;
      playback_ = std::make_unique<WindowPlayback>(std::move(recording), game.replayRules);
      game.install(rt_);
      FitToDrawable(window_, rt_, input_);
      if (!playback_->Begin(rt_)) return false;
      FinishStart(o, game);
      return true;
    }
    rt_.SetInputTap(&keeper_->recorder());

    if (o.demo) {
      pilot_ = game.makeAutoplay(o.seed);
      input_.SetGameControls(false);
    }
    rt_.AddInputSource(&input_);
    if (pilot_.input) rt_.AddInputSource(pilot_.input.get());
    FitToDrawable(window_, rt_, input_);
    if (!StartScene(rt_, o, game)) return false;
    return FinishStart(o, game);
  }

  bool FinishStart(const Options& o, const GameHooks& game) {
#ifdef __EMSCRIPTEN__
    SetProbedRuntime(&rt_);
#endif
    if (!o.frameLog.empty() && !frameLog_.Open(o.frameLog)) {
      std::fprintf(stderr, "kickabout: cannot write the frame log %s\n", o.frameLog.c_str());
      return false;
    }
    quitAfter_ = o.quitAfter;
    debugLines_ = game.debugLines;
    stats_.show = o.debugOverlay;
    rt_.SetFrameTiming(true);
    timer_.Restart();
    return true;
  }

  // One frame: events, the game's step, the autopilot, the drawing, the swap.
  // False once the game is to close (nothing more is drawn then).
  bool Frame() {
    WindowPlayback* playback = playback_ && playback_->active() ? playback_.get() : nullptr;
    if (rt_.application().quitRequested() || !HandleWindowEvents(window_, rt_, input_, stats_, playback)) return false;
    if (playback && playback->quitRequested()) {
      LeaveReplay();
      playback = nullptr;
    }
    const Vec2 size = FitToDrawable(window_, rt_, input_);
    // Play runs in fixed frames of 1/60 s, as headless, so what the window
    // plays can be kept and played again exactly.
    const float real = std::clamp(timer_.Begin(), 0.0f, kMaxFrame);
    const int due = clock_.FramesDue(real);
    const int frames = playback ? playback->FramesToRun(due) : due;
    if (keeper_) keeper_->recorder().SetFrameSteps(frames);
    for (int i = 0; i < frames; ++i) {
      if (playback) {
        playback->BeforeFrame(rt_);
        rt_.SetScreenSize(replayScreen_);  // the size the recording laid its screens out for
      }
      rt_.Tick(kFixedFrame);
      if (pilot_.afterFrame) pilot_.afterFrame(rt_);
      goals_.AfterFrame(rt_, GoalReplaysOn(rt_.prefs()));
    }
    if (playback && playback->done() && !verdictSaid_) {
      verdictSaid_ = true;
      std::fprintf(stderr, "kickabout: the replay %s\n", playback->Verdict().c_str());
    }
    goals_.Advance(static_cast<float>(frames) * kFixedFrame);
    const float dt = static_cast<float>(frames) * kFixedFrame;
    timer_.SimulationDone();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    FillOverlayLines(stats_, rt_, debugLines_);
    stats_.banner = playback ? playback->Label() : goals_.showing() ? "REPLAY" : "";
    renderer_.SetReplayView(goals_.showing() ? &goals_.view() : nullptr);
    renderer_.Render(rt_, static_cast<int>(size.x), static_cast<int>(size.y), dt, input_.Overlay(rt_), stats_);
    timer_.DrawingDone(stats_, rt_.frameTimes());
    window_.Swap();
    const auto shown = FrameLog::Clock::now();
    frameLog_.Shown(shown);
    return quitAfter_ < 0 || frameLog_.SecondsSinceFirst(shown) < quitAfter_;
  }

#ifdef __EMSCRIPTEN__
  // The page takes its loading note away once the game has drawn a frame.
  void TellPageOfFirstFrame() {
    if (firstFrameTold_) return;
    firstFrameTold_ = true;
    EM_ASM({
      if (Module.kickaboutFirstFrame) Module.kickaboutFirstFrame();
    });
  }
#endif

 private:
  void OpenPlayersStore() {
    rt_.SetPreferences(SavedToBrowserStorage(OpenGamePreferences(std::filesystem::path(prefsPath_))));
    // The main menu writes these on first run; until the game starts there, the
    // window does, so a fresh install plays the first-run match-up with sound on.
    WriteFirstRunDefaults(rt_.prefs(), prefvalues::kSoundOn);
  }

  // Escape in a replay: the person's input and store again, at the menu.
  void LeaveReplay() {
    playback_->End(rt_);
    OpenPlayersStore();
    input_.ReleaseAll();
    rt_.input().ReleaseAll();
    rt_.AddInputSource(&input_);
    rt_.SetInputTap(&keeper_->recorder());
    rt_.SetTimeScale(1.0f);
    rt_.LoadSceneNow(menuScene_);
  }

  GlWindow window_;
  Renderer renderer_;
  SdlBrowser browser_;
  SdlClipboard clipboard_;
  DefaultApplication app_;
  MixerAudio audio_;
  SdlInput input_;
  Autoplay pilot_;
  Runtime rt_;
  FrameStats stats_;
  FrameTimer timer_;
  FrameLog frameLog_;
  int quitAfter_ = -1;  // seconds after the first frame; -1: until the window closes
  FrameClock clock_;
  GoalReplay goals_;
  std::unique_ptr<ReplayKeeper> keeper_;       // records every match and level played to its end
  std::unique_ptr<WindowPlayback> playback_;  // --replay
  Vec2 replayScreen_{1280.0f, 720.0f};
  bool verdictSaid_ = false;
#ifdef __EMSCRIPTEN__
  bool firstFrameTold_ = false;
#endif
  std::string prefsPath_, menuScene_;
  std::function<std::vector<std::string>(const Runtime&)> debugLines_;
};

#ifdef __EMSCRIPTEN__
// The browser calls this once per animation frame; a page's script may not
// loop by itself, or the page would never draw nor hear an event.
void BrowserFrame(void* run) {
  auto* r = static_cast<WindowRun*>(run);
  if (r->Frame()) {
    r->TellPageOfFirstFrame();
    return;
  }
  emscripten_cancel_main_loop();
  delete r;
  SDL_Quit();
}
#endif

int RunWindow(const Options& o, const GameHooks& game) {
  auto run = std::make_unique<WindowRun>();
  if (!run->Start(o, game)) return 1;
#ifdef __EMSCRIPTEN__
  // The frames run after this returns to the browser: the run lives on the
  // heap until the last frame frees it. Never returns (main's stack unwinds).
  emscripten_set_main_loop_arg(BrowserFrame, run.release(), 0, true);
#else
  while (run->Frame()) {
  }
#endif
  return 0;
}

}  // namespace

bool DisplayAvailable() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!w || !*w)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool real = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
  // A real display stays connected for the window (RunDesktop's SDL_Quit
  // lets it go): a second connection would cost the start-up its round trips.
  if (!real) SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
