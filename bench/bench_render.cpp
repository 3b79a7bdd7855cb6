// One rendered frame of the full match at 1280×720, through the desktop
// renderer into an offscreen target (the wait for the finished frame included,
// so software rasterisers are measured in full), and the memory of a long
// off-screen run. Needs a display (Xvfb will do); without one it says so and
// exits.
#include <benchmark/benchmark.h>

#include <cstdio>

#ifdef KICKABOUT_HAVE_DESKTOP
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "desktop/desktop_app.hpp"
#include "desktop/gl_window.hpp"
#include "desktop/offscreen_target.hpp"
#include "desktop/renderer.hpp"
#include "platform/runtime.hpp"
#include "sim/match_panels.hpp"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;

struct MatchFixture {
  kb::desktop::GlWindow window;
  kb::desktop::Renderer renderer;
  kb::desktop::OffscreenTarget target;
  kb::Runtime rt;
  std::unique_ptr<kb::sim::DemoPilot> pilot;
  bool ok = false;

  MatchFixture() {
    kb::desktop::WindowOptions wo;
    wo.width = 320;
    wo.height = 240;
    wo.hidden = true;
    wo.vsync = false;
    std::string error;
    if (!window.Open(wo, &error) || !renderer.Init(false, &error) || !target.Create(kWidth, kHeight)) {
      std::fprintf(stderr, "bench_render: %s\n", error.c_str());
      return;
    }
    rt.random().Seed(1);
    rt.SetPreferences(kb::MakeMemoryPreferences());
    pilot = std::make_unique<kb::sim::DemoPilot>(1);
    rt.AddInputSource(pilot.get());
    kb::content::InstallGame(rt);
    if (!rt.LoadSceneNow(kb::content::kMatchSceneName)) return;
    target.Bind();
    // Into open play, with the pose and particle state warmed up.
    for (int i = 0; i < 240; ++i) {
      rt.Tick(kFrame);
      pilot->AfterFrame(rt);
      renderer.Render(rt, kWidth, kHeight, kFrame, {}, {});
      target.FinishFrame();
    }
    ok = true;
  }
  ~MatchFixture() { rt.RemoveInputSource(pilot.get()); }
};

MatchFixture& Fixture() {
  static MatchFixture f;
  return f;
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
  MatchFixture& f = Fixture();
  if (!f.ok) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  f.target.Bind();
  const double before = RssMb();
  for (auto _ : state) {
    f.rt.Tick(kFrame);
    f.pilot->AfterFrame(f.rt);
    f.renderer.Render(f.rt, kWidth, kHeight, kFrame, {}, {});
    f.target.FinishFrame();
  }
  state.counters["peak_rss_mb"] = PeakRssMb();
  state.counters["rss_growth_mb"] = RssMb() - before;
}
BENCHMARK(BM_OffscreenFrameMemory)->Iterations(1800)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderMatchFrame(benchmark::State& state) {
  MatchFixture& f = Fixture();
  if (!f.ok) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  f.target.Bind();
  // Arguments: the part of the 1280×720 target drawn into (a smaller one tells
  // fill cost from per-frame cost).
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  for (auto _ : state) {
    f.renderer.Render(f.rt, w, h, kFrame, {}, {});
    f.target.FinishFrame();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = f.renderer.drawCalls();
}
BENCHMARK(BM_RenderMatchFrame)->Args({kWidth, kHeight})->Args({640, 360})->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole frame of the windowed game: simulation step plus drawing.
void BM_TickAndRenderMatchFrame(benchmark::State& state) {
  MatchFixture& f = Fixture();
  if (!f.ok) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  f.target.Bind();
  for (auto _ : state) {
    f.rt.Tick(kFrame);
    f.pilot->AfterFrame(f.rt);
    f.renderer.Render(f.rt, kWidth, kHeight, kFrame, {}, {});
    f.target.FinishFrame();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TickAndRenderMatchFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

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
