// The pilot of the window's demo and screenshot runs: it presses on through the
// half-time panel exactly when the simulate command does, so the match plays
// as it does there, and after the full-time result the next match starts.
#include <gtest/gtest.h>

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "game_base/pref_keys.hpp"
#include "match/InGameState_Script.hpp"
#include "platform/driver.hpp"
#include "platform/preferences.hpp"
#include "sim/match_panels.hpp"
#include "sim/simulate.hpp"

namespace kb::sim {
namespace {

InGameState_Script* Match(Runtime& rt) {
  GameObject* cam = rt.MainCamera();
  return cam ? cam->GetComponent<InGameState_Script>() : nullptr;
}

TEST(DemoPilot, PlaysThroughHalfTimeAsSimulateDoesThenStartsTheNextMatch) {
  constexpr std::uint64_t kSeed = 3;
  SimulateOptions options;
  options.seed = kSeed;
  options.time = 0;  // the shortest match
  auto simulatedPrefs = MakeMemoryPreferences();
  const MatchReport simulated = PlayMatch(options, 1, *simulatedPrefs, nullptr);
  ASSERT_TRUE(simulated.finished);

  // The same match as the window plays it, with the demo's pilot.
  HeadlessDriver driver(kSeed);
  Runtime& rt = driver.runtime();
  rt.SetPreferences(MakeMemoryPreferences());
  WriteFirstRunDefaults(rt.prefs(), prefvalues::kSoundOn);
  rt.prefs().SetInt(prefkeys::kTime, 0);
  rt.prefs().SetInt(prefkeys::kIsQuickmatch, 0);  // a tournament match was played last
  SetUpDemoMatch(rt.prefs());
  content::InstallGame(rt);
  DemoPilot pilot(kSeed);
  rt.AddInputSource(&pilot);
  ASSERT_TRUE(rt.LoadSceneNow(content::kMatchSceneName));

  InGameState_Script* first = Match(rt);
  ASSERT_NE(first, nullptr);
  const std::uint64_t firstId = first->gameObject().id();
  // Steps a frame as the window does: the frame, then the pilot's look at the panels.
  auto step = [&] {
    rt.Tick(driver.frameTime());
    pilot.AfterFrame(rt);
  };
  long long frames = 0;
  while (frames < simulated.frames + 10 && !(first->bFirstHalf >= 3 && rt.timeScale() == 0.0f)) {
    step();
    ++frames;
  }
  ASSERT_TRUE(first->bFirstHalf >= 3 && rt.timeScale() == 0.0f) << "the demo never got past half time to full time";
  EXPECT_EQ(frames, simulated.frames) << "full time came on another frame than in simulate";
  EXPECT_EQ(first->score_local, simulated.score[0]);
  EXPECT_EQ(first->score_visiting, simulated.score[1]);
  ASSERT_TRUE(first->fullTime && first->fullTime->activeInHierarchy()) << "no full-time result shown";

  // The result is read, "Replay" pressed, and a fresh match kicks off.
  auto nextMatch = [&]() -> InGameState_Script* {
    InGameState_Script* m = Match(rt);
    return m && m->gameObject().id() != firstId ? m : nullptr;
  };
  for (int i = 0; i < kFullTimeReadFrames + 10 && !nextMatch(); ++i) step();
  ASSERT_NE(nextMatch(), nullptr) << "no next match after the full-time result";
  for (int i = 0; i < 60; ++i) step();
  InGameState_Script* next = Match(rt);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->bFirstHalf, 0) << "the next match is not in its first half";
  EXPECT_EQ(next->score_local + next->score_visiting, 0);
  EXPECT_GT(rt.timeScale(), 0.0f) << "the next match is frozen";
  EXPECT_FALSE(rt.prefs().HasKey(prefkeys::kTournamentStatus)) << "the demo moved a tournament on";
  rt.RemoveInputSource(&pilot);
}

}  // namespace
}  // namespace kb::sim
