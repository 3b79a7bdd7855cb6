// Goal replays: while the match waits after a goal the window shows the last
// seconds before it again, slower, from a camera of its own, and touches
// nothing of play. Headless, on the match the window's demo and screenshot
// runs play (window_match.hpp); the picture itself is in screenshot_test.cpp.
#include <gtest/gtest.h>

#if KICKABOUT_HAVE_DESKTOP
#include <cmath>
#include <vector>

#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "content/screens_settings.hpp"
#include "desktop/top_card.hpp"
#include "match/Sphere.hpp"
#include "platform/driver.hpp"
#include "platform/find_by_name.hpp"
#include "platform/render.hpp"
#include "platform/text_metrics.hpp"
#include "platform/ui.hpp"
#include "sim/state_hash.hpp"
#include "window_match.hpp"

namespace kb {
namespace {

using testing_support::FindQuickGoal;
using testing_support::QuickGoal;
using testing_support::WindowMatch;

// A goal early in a match, found once for the file.
const QuickGoal& Goal() {
  static const QuickGoal goal = FindQuickGoal(42, 60 * 25);
  return goal;
}

void StoreReplaysOff(PreferencesStore& prefs) { prefs.SetInt(prefkeys::kGoalReplays, 1); }

Vec3 Translation(const Mat4& m) { return Vec3(m[3]); }

// The replay shows the seconds before the goal from beside the goal the ball
// went into, every figure and what moves with the ball as they were; the same
// match with replays off plays frame for frame the same.
TEST(GoalReplay, ShowsTheSecondsBeforeTheGoalFromItsOwnCameraAndChangesNoPlay) {
  const QuickGoal& goal = Goal();
  ASSERT_NE(goal.seed, 0u) << "no window match from seed 42 scores within 25 seconds of play";
  WindowMatch on(goal.seed), off(goal.seed, StoreReplaysOff);
  ASSERT_TRUE(on.loaded() && off.loaded());
  Sphere* ball = on.match()->sphere;
  ASSERT_NE(ball, nullptr);
  const auto* ballLook = ball->GetComponent<MeshRenderer>();
  ASSERT_NE(ballLook, nullptr);
  std::vector<Vec3> ballPath;  // where the ball was after each frame
  while (on.frames() < goal.frame) {
    on.Step();
    off.Step();
    ballPath.push_back(ball->transform().position());
    ASSERT_EQ(sim::PlayStateHash(on.runtime()), sim::PlayStateHash(off.runtime())) << "frame " << on.frames();
    if (on.frames() < goal.frame) {
      ASSERT_FALSE(on.goals().showing()) << "a replay before any goal, frame " << on.frames();
    }
  }
  ASSERT_EQ(on.goalsScored(), 1);
  ASSERT_TRUE(on.goals().showing()) << "no replay in the frame of the goal";
  EXPECT_FALSE(off.goals().showing()) << "\"GoalReplays\" 1 turns them off";

  // Its first picture: the ball about three seconds (the ring's 180 frames of
  // play) before the goal, where it then was.
  const desktop::ReplayView& view = on.goals().view();
  auto replayedBall = view.poses.find(ballLook);
  ASSERT_NE(replayedBall, view.poses.end()) << "the ball is not in the replay";
  long long nearest = -1;
  for (std::size_t i = 0; i < ballPath.size(); ++i)
    if (glm::length(ballPath[i] - Translation(replayedBall->second.model)) < 1e-4f) nearest = static_cast<long long>(i);
  ASSERT_GE(nearest, 0) << "the replayed ball stands nowhere the ball stood";
  EXPECT_GE(goal.frame - 1 - nearest, 150) << "the replay starts too close to the goal";
  EXPECT_LE(goal.frame - 1 - nearest, 200) << "the replay starts too long before the goal";
  // Everything that is drawn moving is posed from the notes: every figure,
  // and the ball's shadow and the controlled player's ring with the ball.
  for (const FigureRenderer* fr : on.runtime().FindObjectsOfType<FigureRenderer>())
    if (fr->enabled()) {
      EXPECT_TRUE(view.poses.count(fr)) << fr->gameObject().name << " is drawn as it stands now";
    }
  for (const Transform* follower : {ball->shadowBall, ball->blobPlayerSelected}) {
    ASSERT_NE(follower, nullptr);
    const auto* look = follower->gameObject().GetComponentInChildren<MeshRenderer>(true);
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(view.poses.count(look)) << follower->gameObject().name << " is drawn where it is now";
  }
  // The camera: low, beyond the goal line the ball crossed, off to a side.
  const Vec3 scoredAt = ballPath.back();
  const bool alongX = std::fabs(scoredAt.x) > std::fabs(scoredAt.z);
  const float line = alongX ? scoredAt.x : scoredAt.z, eyeAlong = alongX ? view.eye.x : view.eye.z;
  EXPECT_GT(eyeAlong * (line > 0 ? 1.0f : -1.0f), std::fabs(line)) << "the camera is not behind that goal line";
  EXPECT_LT(view.eye.y, 8.0f);
  EXPECT_GT(view.eye.y, 1.0f);

  // It plays at half speed through the wait, moves the ball on towards the
  // goal, and ends by the time play goes on; play runs on unchanged.
  const Vec3 first = Translation(replayedBall->second.model);
  long long shownFrames = 0;
  float lastDistanceToGoal = glm::length(first - scoredAt);
  while (on.frames() < goal.frame + 60 * 12) {
    on.Step();
    off.Step();
    ASSERT_EQ(sim::PlayStateHash(on.runtime()), sim::PlayStateHash(off.runtime())) << "frame " << on.frames();
    EXPECT_FALSE(off.goals().showing());
    if (!on.goals().showing()) break;
    ++shownFrames;
    const auto it = on.goals().view().poses.find(ballLook);
    ASSERT_NE(it, on.goals().view().poses.end());
    lastDistanceToGoal = glm::length(Translation(it->second.model) - scoredAt);
    const InGameState_Script* m = on.match();
    EXPECT_TRUE(m->state == GOAL || m->state == PREPARE_TO_KICK_OFF) << "a replay over play, state " << m->state;
  }
  EXPECT_FALSE(on.goals().showing()) << "the replay never ended";
  EXPECT_GT(shownFrames, 60 * 2) << "over in less than two seconds";
  EXPECT_LE(shownFrames, 2 * desktop::GoalReplay::kFramesKept) << "longer than the kept frames at half speed";
  EXPECT_LT(lastDistanceToGoal, glm::length(first - scoredAt)) << "the replayed ball did not move towards the goal";
}

// Pass ends the replay, but only a press made after the goal: a key still held
// as the goal went in must be let go first.
TEST(GoalReplay, PassEndsItWithAPressMadeAfterTheGoal) {
  const QuickGoal& goal = Goal();
  ASSERT_NE(goal.seed, 0u);
  // Pass held over what the pilot writes, from the frame of the goal.
  struct PassKey final : InputSource {
    bool held = false;
    void Feed(InputState& input, Runtime&) override {
      if (held) input.SetKey(Key::Space, true);
    }
  };
  const struct {
    const char* what;
    bool heldAtTheGoal;
  } cases[] = {{"a press after the goal", false}, {"held as the goal went in", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WindowMatch m(goal.seed);
    PassKey pass;
    m.runtime().AddInputSource(&pass);
    ASSERT_FALSE(m.StepToFirstGoal(goal.frame - 1));
    pass.held = c.heldAtTheGoal;
    m.Step();
    ASSERT_EQ(m.goalsScored(), 1) << "the goal did not come in its frame";
    ASSERT_TRUE(m.goals().showing());
    if (c.heldAtTheGoal) {
      for (int i = 0; i < 20; ++i) m.Step();
      EXPECT_TRUE(m.goals().showing()) << "the key held from play ended it";
      pass.held = false;
      for (int i = 0; i < 5; ++i) m.Step();
      EXPECT_TRUE(m.goals().showing());
    }
    pass.held = true;
    m.Step();
    EXPECT_FALSE(m.goals().showing()) << "a new press of Pass did not end it";
    m.runtime().RemoveInputSource(&pass);
  }
}

// The replay's camera sees the scene as a scene camera at the same place
// does: not mirrored (our axes are left-handed), and in front of it.
TEST(GoalReplay, ItsViewMatchesASceneCameraAtTheSameEye) {
  HeadlessDriver d;
  Scene& s = d.runtime().CreateScene("S");
  GameObject& o = s.CreateObject("Camera");
  Camera& camera = o.AddComponent<Camera>();
  const struct {
    Vec3 eye, target;
  } views[] = {{{0, 2, -10}, {0, 0, 0}}, {{-30, 4.5f, 20}, {-45, 0, 30}}, {{12, 6, 0}, {0, 1, -3}}};
  for (const auto& v : views) {
    SCOPED_TRACE(testing::Message() << "eye " << v.eye.x << "," << v.eye.y << "," << v.eye.z);
    o.transform().SetPosition(v.eye);
    o.transform().LookAt(v.target);
    desktop::ReplayView replay;
    replay.eye = v.eye;
    replay.target = v.target;
    const Mat4 a = replay.ViewMatrix(), b = camera.ViewMatrix();
    for (const Vec3 p : {v.target, v.target + o.transform().right() * 3.0f, v.target + Vec3(0, 2, 0)}) {
      const Vec4 pa = a * Vec4(p, 1.0f), pb = b * Vec4(p, 1.0f);
      EXPECT_NEAR(pa.x, pb.x, 1e-3f);
      EXPECT_NEAR(pa.y, pb.y, 1e-3f);
      EXPECT_NEAR(pa.z, pb.z, 1e-3f);
    }
    EXPECT_GT((a * Vec4(v.target + o.transform().right(), 1.0f)).x, 0.0f) << "right of the target shows on the right";
  }
}

// The settings screen's switch writes "GoalReplays", and the match's wait
// after a goal shows no replay once it is off (and one once it is on again).
TEST(GoalReplay, TheSettingsSwitchTurnsThemOffAndOn) {
  const QuickGoal& goal = Goal();
  ASSERT_NE(goal.seed, 0u);
  HeadlessDriver d;
  Runtime& rt = d.runtime();
  content::InstallGame(rt);
  ASSERT_TRUE(rt.LoadSceneNow(content::kSettingsSceneName));
  d.Step();
  auto press = [&](const char* name) {
    GameObject* o = FindObjectByName(rt, name, HiddenObjects::Skip);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_NE(o->GetComponent<Button>(), nullptr) << name;
    EXPECT_TRUE(o->GetComponent<Button>()->Click()) << name;
  };
  for (const char* arrow : {"ReplaysNext", "ReplaysPrev"}) {
    SCOPED_TRACE(arrow);
    press(arrow);
    const int stored = rt.prefs().GetInt(prefkeys::kGoalReplays);
    EXPECT_EQ(stored, std::string(arrow) == "ReplaysNext" ? 1 : 0);
    WindowMatch m(goal.seed, [&](PreferencesStore& prefs) { prefs.SetInt(prefkeys::kGoalReplays, stored); });
    ASSERT_TRUE(m.StepToFirstGoal(goal.frame));
    m.Step();
    EXPECT_EQ(m.goals().showing(), stored == 0);
  }
}

// The "REPLAY" card over the match at every size: top centre where that is
// clear, else beside or under the scoreboard and the mini-map, never over
// them nor touching them (on a phone held upright it covered the score; at
// 640x360 it sat flush against the scoreboard), and on the screen.
TEST(GoalReplay, TheReplayCardKeepsClearOfTheScoreboardAndTheMiniMap) {
  const struct {
    Vec2 screen;
    bool topCentre;  // the middle of the top is free at this size
  } sizes[] = {{{1280, 720}, true}, {{1920, 1080}, true}, {{800, 600}, false}, {{640, 360}, false},
               {{844, 390}, true},  {{1080, 1920}, false}, {{390, 844}, false}};
  for (const auto& row : sizes) {
    const Vec2 screen = row.screen;
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
    HeadlessDriver d;
    Runtime& rt = d.runtime();
    rt.SetScreenSize(screen);
    content::InstallGame(rt);
    ASSERT_TRUE(rt.LoadSceneNow(content::kMatchSceneName));
    d.Step(2);
    std::vector<Rect> taken;
    ForEachUiInDrawOrder(rt, [&](GameObject& o, bool) {
      const Rect r = o.GetComponent<UiRect>()->ScreenRect(screen);
      if (desktop::InTheCardsWay(o, r, screen)) taken.push_back(r);
    });
    const std::size_t uiBoxes = taken.size();
    rt.ForEachComponent([&](Component& c) {
      if (auto* cam = dynamic_cast<Camera*>(&c); cam && cam->isActiveAndEnabled() && cam->viewport.z < 1.0f)
        taken.push_back(desktop::ViewportOnScreen(cam->viewport, screen));
    });
    ASSERT_GT(uiBoxes, 0u) << "no scoreboard drawn";
    ASSERT_GT(taken.size(), uiBoxes) << "no mini-map";
    // The card as the window sizes it.
    const float scale = UiScale(screen), size = 30.0f * std::max(scale, 0.75f), gap = 12.0f * scale;
    const Vec2 card{TextLineWidth("REPLAY", size, false) + size * 1.2f, size * 1.6f};
    const Rect r = desktop::PlaceTopCard(card, screen, size * 0.5f, gap, taken);
    EXPECT_GE(r.x, 0.0f);
    EXPECT_LE(r.x + r.width, screen.x);
    EXPECT_LE(r.y + r.height, screen.y * 0.5f) << "the card belongs at the top";
    EXPECT_EQ(r.x == (screen.x - card.x) * 0.5f && r.y == size * 0.5f, row.topCentre);
    for (const Rect& t : taken) {
      const bool clear = r.x + r.width + gap <= t.x + 0.5f || t.x + t.width + gap <= r.x + 0.5f ||
                         r.y + r.height + gap <= t.y + 0.5f || t.y + t.height + gap <= r.y + 0.5f;
      EXPECT_TRUE(clear) << "the card at " << r.x << "," << r.y << " " << r.width << "x" << r.height
                         << " comes within the gap of " << t.x << "," << t.y << " " << t.width << "x" << t.height;
    }
  }
}

}  // namespace
}  // namespace kb
#endif  // KICKABOUT_HAVE_DESKTOP
