// The match's cost: one frame of a full match (both sides, keepers, ball,
// physics and every component, the autopilot on the user's side) and a whole
// match at "time" 0 (the shortest clock), headless.
#include <benchmark/benchmark.h>

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "game_base/pref_keys.hpp"
#include "platform/driver.hpp"
#include "platform/preferences.hpp"
#include "sim/autopilot.hpp"
#include "sim/simulate.hpp"

namespace {

// Frames of a match in open play: the frame bench samples every phase a match
// goes through by stepping one continuous match, restarting it at full time.
void BM_MatchFrame(benchmark::State& state) {
  auto driver = std::make_unique<kb::HeadlessDriver>(1);
  auto pilot = std::make_unique<kb::sim::Autopilot>(1);
  auto start = [&] {
    driver = std::make_unique<kb::HeadlessDriver>(1);
    kb::Runtime& rt = driver->runtime();
    rt.prefs().SetInt(kb::prefkeys::kFlagOplayerNo, 2);
    kb::content::InstallGame(rt);
    rt.AddInputSource(pilot.get());
    rt.LoadSceneNow(kb::content::kMatchSceneName);
    driver->Step(120);  // past the kick-off
  };
  start();
  long long frames = 0;
  for (auto _ : state) {
    driver->Step();
    if (driver->runtime().timeScale() == 0.0f) {
      // Half or full time: resume as the panel's button does, or start again.
      state.PauseTiming();
      if (++frames > 20000) {
        start();
        frames = 0;
      } else {
        driver->runtime().SetTimeScale(1.0f);
      }
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

void BM_WholeMatchTime0(benchmark::State& state) {
  kb::sim::SimulateOptions options;
  options.time = 0;
  std::uint64_t seed = 1;
  long long frames = 0;
  for (auto _ : state) {
    options.seed = seed++;
    auto prefs = kb::MakeMemoryPreferences();
    const kb::sim::MatchReport r = kb::sim::PlayMatch(options, 1, *prefs, nullptr);
    frames += r.frames;
    benchmark::DoNotOptimize(r.score[0]);
  }
  state.counters["frames_per_match"] =
      benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WholeMatchTime0)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
