// The model of a person at the keys: eight stick notches, a reaction time,
// and the autopilot's decisions behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "content/levels.hpp"
#include "content/scenes.hpp"
#include "platform/driver.hpp"
#include "platform/preferences.hpp"
#include "shell/LevelChallenge.hpp"
#include "sim/level_run.hpp"
#include "sim/person_pilot.hpp"
#include "sim/shared_preferences.hpp"

namespace kb::sim {
namespace {

TEST(PersonPilot, TheStickSnapsToTheNearestOfEightNotchesAfterTheAimError) {
  struct Case {
    Vec2 stick;
    float errorDeg;
    Vec2 notch;
  } cases[] = {
      {{0.0f, 0.0f}, 10.0f, {0.0f, 0.0f}},     // at rest stays at rest, whatever the error
      {{0.1f, -0.1f}, 0.0f, {0.0f, 0.0f}},     // inside the dead zone
      {{1.0f, 0.0f}, 0.0f, {1.0f, 0.0f}},
      {{1.0f, 0.35f}, 0.0f, {1.0f, 0.0f}},     // 19 degrees: still right
      {{1.0f, 0.5f}, 0.0f, {1.0f, 1.0f}},      // 27 degrees: the diagonal
      {{1.0f, 0.35f}, 10.0f, {1.0f, 1.0f}},    // the error tips it over
      {{-0.3f, -1.0f}, 0.0f, {0.0f, -1.0f}},
      {{-1.0f, -1.0f}, -10.0f, {-1.0f, -1.0f}},
      {{-1.0f, 0.05f}, 0.0f, {-1.0f, 0.0f}},   // about 180 degrees either side
      {{-1.0f, -0.05f}, 0.0f, {-1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const Vec2 n = PersonPilot::Notch(c.stick, c.errorDeg);
    EXPECT_EQ(n, c.notch) << c.stick.x << "," << c.stick.y << " turned " << c.errorDeg;
  }
}

// Records what the person's hands write, frame by frame.
class Recorder final : public InputSource {
 public:
  explicit Recorder(InputSource& inner) : inner_(inner) {}
  void Feed(InputState& input, Runtime& rt) override {
    inner_.Feed(input, rt);
    ++frame;
    const auto* challenge = rt.FindObjectOfType<LevelChallenge>();
    const bool playing = challenge && challenge->playing();
    if (playing && playFrom < 0) playFrom = frame;
    sticks.insert({input.GetAxis("Horizontal"), input.GetAxis("Vertical")});
    const bool moved = input.GetAxis("Horizontal") != 0.0f || input.GetAxis("Vertical") != 0.0f;
    if (playing && moved && firstMove < 0) firstMove = frame;
  }
  InputSource& inner_;
  std::set<std::pair<float, float>> sticks;
  long long frame = 0, playFrom = -1, firstMove = -1;
};

TEST(PersonPilot, PlaysALevelWithEightDirectionsAndAQuarterSecondLate) {
  auto store = MakeMemoryPreferences();
  HeadlessDriver driver(1);
  Runtime& rt = driver.runtime();
  SilentLog quiet;
  rt.SetLog(&quiet);
  rt.SetPreferences(std::make_unique<SharedPreferences>(*store));
  content::InstallGame(rt);
  PersonPilot person(1);
  person.FollowChallenges(true);
  Recorder recorder(person);
  rt.AddInputSource(&recorder);
  rt.LoadSceneNow(content::LevelSceneName(0));
  // Tap to play, then some seconds of play.
  LevelPanelPlayer panels(0);
  for (int i = 0; i < 60 * 8; ++i) {
    driver.Step();
    panels.AfterFrame(rt);
  }
  rt.RemoveInputSource(&recorder);
  for (const auto& [h, v] : recorder.sticks) {
    EXPECT_TRUE((h == -1.0f || h == 0.0f || h == 1.0f) && (v == -1.0f || v == 0.0f || v == 1.0f)) << h << "," << v;
  }
  EXPECT_GT(recorder.sticks.size(), 1u) << "it moved";
  ASSERT_GE(recorder.playFrom, 0);
  ASSERT_GE(recorder.firstMove, 0);
  // The autopilot runs at the ball in play's first frame; the person a
  // reaction time later.
  EXPECT_GE(recorder.firstMove - recorder.playFrom, PersonPilot::kReactionFrames);
}

}  // namespace
}  // namespace kb::sim
