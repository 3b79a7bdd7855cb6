#pragma once
// A match as the window's --demo and --screenshot runs play it, headless: the
// demo's quick match and pilot, each frame followed by the pilot's look at the
// panels and the goal replay's, as the window steps them (1/60 s frames). The
// screenshot run draws exactly this match, so a goal found here is a goal in
// its picture.
#include <cstdint>
#include <functional>
#include <memory>

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "desktop/goal_replay.hpp"
#include "game_base/pref_keys.hpp"
#include "match/InGameState_Script.hpp"
#include "platform/driver.hpp"
#include "platform/preferences.hpp"
#include "sim/match_panels.hpp"

namespace kb::testing_support {

class WindowMatch {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  // `store` may set keys before the match opens (after the first-run defaults).
  explicit WindowMatch(std::uint64_t seed, const std::function<void(PreferencesStore&)>& store = {})
      : driver_(seed), pilot_(seed) {
    Runtime& rt = driver_.runtime();
    rt.SetFramesDrawn(true);
    rt.SetPreferences(MakeMemoryPreferences());
    WriteFirstRunDefaults(rt.prefs(), prefvalues::kSoundOn);
    if (store) store(rt.prefs());
    rt.SetScreenSize({1280.0f, 720.0f});
    content::InstallGame(rt);
    sim::SetUpDemoMatch(rt.prefs());
    rt.AddInputSource(&pilot_);
    loaded_ = rt.LoadSceneNow(content::kMatchSceneName);
  }
  WindowMatch(const WindowMatch&) = delete;
  WindowMatch& operator=(const WindowMatch&) = delete;
  ~WindowMatch() { driver_.runtime().RemoveInputSource(&pilot_); }

  bool loaded() const { return loaded_; }
  Runtime& runtime() { return driver_.runtime(); }
  desktop::GoalReplay& goals() { return goals_; }
  long long frames() const { return frames_; }
  InGameState_Script* match() {
    GameObject* cam = runtime().MainCamera();
    return cam ? cam->GetComponent<InGameState_Script>() : nullptr;
  }
  int goalsScored() {
    const InGameState_Script* m = match();
    return m ? m->score_local + m->score_visiting : 0;
  }

  void Step() {
    Runtime& rt = runtime();
    rt.Tick(kFrame);
    pilot_.AfterFrame(rt);
    goals_.AfterFrame(rt, GoalReplaysOn(rt.prefs()));
    goals_.Advance(kFrame);
    ++frames_;
  }
  // Steps to the frame the first goal is scored in; false if none comes
  // within `maxFrames`.
  bool StepToFirstGoal(long long maxFrames) {
    while (goalsScored() == 0 && frames_ < maxFrames) Step();
    return goalsScored() > 0;
  }

 private:
  HeadlessDriver driver_;
  sim::DemoPilot pilot_;
  desktop::GoalReplay goals_;
  long long frames_ = 0;
  bool loaded_ = false;
};

// The first seed from `from` whose window match scores within `maxFrames`,
// and the frame of that goal; 0 when none of `tries` seeds does.
struct QuickGoal {
  std::uint64_t seed = 0;
  long long frame = 0;
};
inline QuickGoal FindQuickGoal(std::uint64_t from, long long maxFrames, int tries = 40) {
  for (std::uint64_t seed = from; seed < from + static_cast<std::uint64_t>(tries); ++seed) {
    WindowMatch m(seed);
    if (m.loaded() && m.StepToFirstGoal(maxFrames)) return {seed, m.frames()};
  }
  return {};
}

}  // namespace kb::testing_support
