// One rendered frame of the full match at 1280×720, through the desktop
// renderer into an offscreen target (the wait for the finished frame included,
// so software rasterisers are measured in full): a fixed frame, and what each
// of its parts costs; the memory of a long off-screen run. The CPU column is
// the whole process's (the rasteriser's threads included): the work a frame
// takes, which the machine's load moves far less than the time it takes. Needs a display (Xvfb will do); without one it says so and
// exits.
#include <benchmark/benchmark.h>

#include <cstdio>

#ifdef KICKABOUT_HAVE_DESKTOP
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "desktop/desktop_app.hpp"
#include "desktop/gl_window.hpp"
#include "desktop/offscreen_target.hpp"
#include "desktop/renderer.hpp"
#include "match/match_snapshot.hpp"
#include "platform/runtime.hpp"
#include "sim/match_panels.hpp"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;

// The GL context and the 1280×720 off-screen target every case draws into.
struct GlTarget {
  kb::desktop::GlWindow window;
  kb::desktop::OffscreenTarget target;
  bool ok = false;

  GlTarget() {
    kb::desktop::WindowOptions wo;
    wo.width = 320;
    wo.height = 240;
    wo.hidden = true;
    wo.vsync = false;
    std::string error;
    ok = window.Open(wo, &error) && target.Create(kWidth, kHeight);
    if (!ok) std::fprintf(stderr, "bench_render: %s\n", error.c_str());
  }
};

GlTarget& Target() {
  static GlTarget t;
  return t;
}

// A quick match played by the demo's autopilot (seed 1) on its own runtime and
// renderer, as a window plays it (heads turned where frames are drawn).
struct MatchRun {
  kb::desktop::Renderer renderer;
  kb::Runtime rt;
  std::unique_ptr<kb::sim::DemoPilot> pilot;
  bool ok = false;

  MatchRun() {
    std::string error;
    if (!Target().ok || !renderer.Init(false, &error)) {
      if (!error.empty()) std::fprintf(stderr, "bench_render: %s\n", error.c_str());
      return;
    }
    rt.SetFramesDrawn(true);
    rt.random().Seed(1);
    rt.SetPreferences(kb::MakeMemoryPreferences());
    kb::sim::SetUpDemoMatch(rt.prefs());
    pilot = std::make_unique<kb::sim::DemoPilot>(1);
    rt.AddInputSource(pilot.get());
    kb::content::InstallGame(rt);
    ok = rt.LoadSceneNow(kb::content::kMatchSceneName);
    Target().target.Bind();
  }
  ~MatchRun() {
    if (pilot) rt.RemoveInputSource(pilot.get());
  }
  void Tick() {
    rt.Tick(kFrame);
    pilot->AfterFrame(rt);
  }
  void Draw(float dt, int w = kWidth, int h = kHeight) {
    renderer.Render(rt, w, h, dt, {}, {});
    Target().target.FinishFrame();
  }
  int Goals() const {
    const auto match = kb::TakeMatchSnapshot(rt);
    return match ? match->score[0] + match->score[1] : 0;
  }
};

// A fixed frame, the same in every run whatever ran before: a fresh match of
// seed 1 played to its first goal and half a second on (the celebration's
// particles in the air), every frame drawn on the way as a window draws it;
// then only drawn again, with no time passing (dt 0: poses and particles stand
// still). Its draw count and a hash of its pixels go to stderr once, so two
// runs can be seen to draw the same picture.
MatchRun& FixedFrame() {
  static MatchRun run;
  static bool ready = false;
  if (ready || !run.ok) return run;
  int frames = 0, afterGoal = -1;
  while (frames < 60 * 60 * 20 && afterGoal < 30) {
    run.Tick();
    run.Draw(kFrame);
    ++frames;
    if (afterGoal >= 0) ++afterGoal;
    else if (run.Goals() > 0) afterGoal = 0;
  }
  run.Draw(0.0f);
  const std::vector<std::uint8_t> pixels = Target().target.ReadPixels();
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (std::uint8_t b : pixels) hash = (hash ^ b) * 16777619u;
  std::fprintf(stderr, "bench_render: fixed frame %d (%s goal), %d draws, pixels hash %08x\n", frames,
               afterGoal >= 0 ? "half a second after the first" : "no", run.renderer.drawCalls(), hash);
  ready = true;
  return run;
}

// A match in play for the cases that step the game, into open play first.
MatchRun& Playing() {
  static MatchRun run;
  static bool ready = false;
  if (ready || !run.ok) return run;
  for (int i = 0; i < 240; ++i) {
    run.Tick();
    run.Draw(kFrame);
  }
  ready = true;
  return run;
}

double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double RssMb() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// One off-screen frame (simulation step, drawing, the wait for the finished
// frame), 1,800 times: the half minute of play a long screenshot run draws.
// Memory must stay flat however many frames are drawn: the counters are the
// process's peak resident memory after them and how much the resident memory
// grew while they ran. Registered first, so the peak is this run's own.
void BM_OffscreenFrameMemory(benchmark::State& state) {
  MatchRun& run = Playing();
  if (!run.ok) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  const double before = RssMb();
  for (auto _ : state) {
    run.Tick();
    run.Draw(kFrame);
  }
  state.counters["peak_rss_mb"] = PeakRssMb();
  state.counters["rss_growth_mb"] = RssMb() - before;
}
BENCHMARK(BM_OffscreenFrameMemory)->Iterations(1800)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The fixed frame drawn again and again. Arguments: the part of the 1280×720
// target drawn into (a smaller one tells fill cost from per-frame cost).
void BM_RenderMatchFrame(benchmark::State& state) {
  MatchRun& run = FixedFrame();
  if (!run.ok) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  for (auto _ : state) run.Draw(0.0f, w, h);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = run.renderer.drawCalls();
}
BENCHMARK(BM_RenderMatchFrame)->Args({kWidth, kHeight})->Args({640, 360})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Where the fixed frame's time goes: the same frame with one part left out
// (argument: 0 nothing, 1 the mini-map, 2 the figures with their shadows,
// 3 the shadows, 4 the particles, 5 the UI). A part costs the difference from
// the whole frame.
void BM_RenderMatchFrameWithout(benchmark::State& state) {
  MatchRun& run = FixedFrame();
  if (!run.ok) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  kb::desktop::RenderParts parts;
  static const char* const kNames[] = {"nothing", "mini-map", "figures", "shadows", "particles", "ui"};
  const auto which = static_cast<std::size_t>(state.range(0));
  parts.smallViews = which != 1;
  parts.figures = which != 2;
  parts.shadows = which != 3;
  parts.particles = which != 4;
  parts.ui = which != 5;
  run.renderer.SetParts(parts);
  for (auto _ : state) run.Draw(0.0f);
  run.renderer.SetParts({});
  state.SetLabel(std::string("without ") + kNames[which]);
  state.counters["draws"] = run.renderer.drawCalls();
}
BENCHMARK(BM_RenderMatchFrameWithout)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The whole frame of the windowed game: simulation step plus drawing.
void BM_TickAndRenderMatchFrame(benchmark::State& state) {
  MatchRun& run = Playing();
  if (!run.ok) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  for (auto _ : state) {
    run.Tick();
    run.Draw(kFrame);
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TickAndRenderMatchFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!kb::desktop::DisplayAvailable()) {
    std::printf("bench_render: no display; run it under xvfb-run -a -s \"-screen 0 1280x720x24\"\n");
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

#else

int main() {
  std::printf("bench_render: built without the desktop front end; nothing to measure\n");
  return 0;
}

#endif
