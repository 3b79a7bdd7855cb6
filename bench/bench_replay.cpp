// Replays: the file of a 5-minute match, playing one back headless beside
// simulating the same match, and what recording adds to each frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "platform/driver.hpp"
#include "platform/preferences.hpp"
#include "platform/replay.hpp"
#include "sim/autopilot.hpp"
#include "sim/replay_rules.hpp"
#include "sim/replay_run.hpp"
#include "sim/simulate.hpp"

namespace {

std::string TempReplay(const char* name) {
  return (std::filesystem::temp_directory_path() / ("kickabout-bench-" + std::to_string(::getpid()) + "-" + name)).string();
}

// A recorded autopilot match at "time" `time`.
kb::replay::Recording Recorded(int time, std::uint64_t seed) {
  kb::sim::SimulateOptions options;
  options.time = time;
  options.seed = seed;
  options.record = TempReplay("match.kbr");
  auto prefs = kb::MakeMemoryPreferences();
  kb::sim::PlayMatch(options, 1, *prefs, nullptr);
  kb::replay::Recording r;
  std::string why;
  kb::replay::Load(options.record, r, why);
  std::filesystem::remove(options.record);
  return r;
}

// The file of a 5-minute match ("time" 2): bytes, over five seeds. Counters:
// bytes (the mean), max_bytes, frames (the mean).
void BM_ReplayFileSize5MinuteMatch(benchmark::State& state) {
  double bytes = 0, frames = 0, most = 0;
  for (auto _ : state) {
    bytes = frames = most = 0;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
      const kb::replay::Recording r = Recorded(2, seed);
      const double size = static_cast<double>(kb::replay::Encode(r).size());
      bytes += size / 5;
      most = std::max(most, size);
      frames += static_cast<double>(r.frames.size()) / 5;
    }
  }
  state.counters["bytes"] = bytes;
  state.counters["max_bytes"] = most;
  state.counters["frames"] = frames;
}
BENCHMARK(BM_ReplayFileSize5MinuteMatch)->Unit(benchmark::kMillisecond)->Iterations(1);

// A whole 2-minute match ("time" 0) played back headless from its replay,
// beside BM_SimulateRecordedMatch, which plays the same match with the
// autopilot as simulate --record does.
void BM_PlayBackMatch(benchmark::State& state) {
  const kb::replay::Recording r = Recorded(0, 1);
  for (auto _ : state) {
    const kb::sim::PlaybackResult p = kb::sim::PlayBack(r);
    if (!p.matches()) state.SkipWithError("the replay did not play as recorded");
  }
  state.counters["frames"] = static_cast<double>(r.frames.size());
}
BENCHMARK(BM_PlayBackMatch)->Unit(benchmark::kMillisecond);

void BM_SimulateRecordedMatch(benchmark::State& state) {
  kb::sim::SimulateOptions options;
  options.time = 0;
  options.seed = 1;
  options.record = TempReplay("sim.kbr");
  for (auto _ : state) {
    auto prefs = kb::MakeMemoryPreferences();
    benchmark::DoNotOptimize(kb::sim::PlayMatch(options, 1, *prefs, nullptr).frames);
  }
  std::filesystem::remove(options.record);
}
BENCHMARK(BM_SimulateRecordedMatch)->Unit(benchmark::kMillisecond);

// What the recorder adds to one frame of a match: its two calls per frame
// (the input, then the frame's end with a state hash every 60 frames),
// timed alone on a match in play.
void BM_RecorderPerFrame(benchmark::State& state) {
  kb::HeadlessDriver driver(1);
  kb::Runtime& rt = driver.runtime();
  kb::content::InstallGame(rt);
  kb::sim::Autopilot pilot(1);
  rt.AddInputSource(&pilot);
  kb::replay::Recorder recorder(kb::sim::GameReplayRules(), 1, nullptr);
  rt.SetInputTap(&recorder);
  rt.LoadSceneNow(kb::content::kMatchSceneName);
  driver.Step(600);
  rt.SetInputTap(nullptr);  // from here on only the bench calls it
  long long frames = 0;
  for (auto _ : state) {
    recorder.AfterInput(rt);
    recorder.AfterFrame(rt);
    if (++frames % 100000 == 0) {
      state.PauseTiming();
      recorder.BeforeSceneBuild(rt, kb::content::kMatchSceneName);  // a fresh recording: memory stays small
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RecorderPerFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
