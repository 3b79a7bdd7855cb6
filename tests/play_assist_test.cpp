// The help a level gives the user's controls, as plain functions: where an
// assisted shot goes, who an assisted pass finds, and the held shot's curve.
#include <gtest/gtest.h>

#include <cmath>

#include "match/play_assist.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/driver.hpp"

namespace kb {
namespace {

// A pitch with the goal centred at z = 40 and the keeper one unit in front of it, shared by the
// shot and pass tests. Members initialise in the order declared, so the driver must come before
// the scene it creates, and the scene before its objects. The assist holds pointers to the goal's
// and keeper's transforms, so moving the keeper later changes the next answer without setting the
// assist up again.
struct AssistScene {
  HeadlessDriver driver{1};
  Scene& scene = driver.runtime().CreateScene("Assist");
  GameObject& goal = scene.CreateObject("Goal");
  GameObject& keeper = scene.CreateObject("Keeper");
  PlayAssist assist;
  AssistScene() {
    goal.transform().SetPosition({0.0f, 0.0f, 40.0f});
    keeper.transform().SetPosition({0.0f, 0.0f, 39.0f});
    assist.aimConeDeg = 35.0f;
    assist.goal = &goal.transform();
    assist.keeper = &keeper.transform();
    assist.goalHalfWidth = 3.66f;
  }
  // Where a shot from `from` along `dir` crosses the goal line.
  static float CrossingX(Vec3 from, Vec3 dir) { return from.x + dir.x / dir.z * (40.0f - from.z); }
};

TEST(PlayAssist, AShotRoughlyOnGoalGoesInsideThePostItLeansTo) {
  AssistScene s;
  // Must use the same half width as the fixture's goalHalfWidth, or every expected corner shifts.
  const float corner = 3.66f - assist::kInsidePost;
  struct Case {
    const char* name;
    Vec3 from, facing;
    float keeperX;
    float crossing;  // NAN: left as it was
  } cases[] = {
      {"straight, keeper central: one corner", {0, 0, 20}, {0, 0, 1}, 0.0f, corner},
      {"straight, keeper to the right: the left", {0, 0, 20}, {0, 0, 1}, 1.5f, -corner},
      {"straight, keeper to the left: the right", {0, 0, 20}, {0, 0, 1}, -1.5f, corner},
      {"leaning left", {0, 0, 20}, {-0.3f, 0, 1}, -2.0f, -corner},
      {"leaning right", {0, 0, 20}, {0.3f, 0, 1}, 2.0f, corner},
      {"from the wing, roughly on goal", {-10, 0, 14}, {0, 0, 1}, 0.0f, -corner},
      {"wide of the cone", {0, 0, 20}, {1, 0, 1}, 0.0f, NAN},
      {"away from the goal", {0, 0, 20}, {0, 0, -1}, 0.0f, NAN},
  };
  // The lean outranks the keeper: with facing x = -0.3 the shot would cross at -0.3 * 20 = -6,
  // wide of the left post, and it is pulled in to -corner although the keeper stands on that side.
  // From the wing the goal centre is about 21 degrees off (10 across, 26 ahead), inside the 35
  // degree cone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.keeper.transform().SetPosition({c.keeperX, 0.0f, 39.0f});
    const Vec3 dir = assist::ShotDirection(s.assist, c.from, c.facing);
    if (std::isnan(c.crossing)) {
      // Both vectors have unit length, so a dot product of 1 means the direction is unchanged. The
      // facing needs normalising first because cases such as (1, 0, 1) are longer than 1.
      EXPECT_NEAR(glm::dot(dir, SafeNormalize(c.facing)), 1.0f, 1e-5f);
    } else {
      EXPECT_NEAR(AssistScene::CrossingX(c.from, dir), c.crossing, 1e-3f);
    }
  }
  s.assist.aimConeDeg = 0.0f;  // the match: no help
  EXPECT_NEAR(assist::ShotDirection(s.assist, {0, 0, 20}, {0, 0, 1}).x, 0.0f, 1e-6f);
}

TEST(PlayAssist, APassFindsTheTeamMateNearestInAngleWithinTheConeAndReach) {
  AssistScene s;
  GameObject& me = s.scene.CreateObject("Me");
  GameObject& ahead = s.scene.CreateObject("Ahead");
  GameObject& aside = s.scene.CreateObject("Aside");
  GameObject& far = s.scene.CreateObject("Far");
  ahead.transform().SetPosition({4.0f, 0.0f, 10.0f});   // 22 degrees right, 10.8 away
  aside.transform().SetPosition({-6.0f, 0.0f, 6.0f});   // 45 degrees left
  far.transform().SetPosition({0.0f, 0.0f, 20.0f});     // straight on, beyond reach
  // The passer is in its own list, so the search has to cope with a candidate at zero distance.
  const std::vector<GameObject*> mates{&me, &ahead, &aside, &far};
  // Far has the smallest angle, so reach is what rules it out. Aside is 45 degrees off, outside
  // the 35 degree cone, which leaves Ahead.
  EXPECT_EQ(assist::PassReceiver(s.assist, me, {0, 0, 1}, mates), &ahead);
  EXPECT_EQ(assist::PassReceiver(s.assist, me, {-1, 0, 1}, mates), &aside);
  EXPECT_EQ(assist::PassReceiver(s.assist, me, {0, 0, -1}, mates), nullptr) << "nobody behind";
  s.assist.aimConeDeg = 0.0f;
  EXPECT_EQ(assist::PassReceiver(s.assist, me, {0, 0, 1}, mates), nullptr) << "the match: no help";
}

TEST(PlayAssist, TheHeldShotGrowsWithTheHoldAndStaysARealShotForATap) {
  EXPECT_EQ(assist::Charge(0.0f), 0.0f);
  EXPECT_NEAR(assist::Charge(assist::kFullCharge * 0.5f), 0.5f, 1e-6f);
  EXPECT_EQ(assist::Charge(10.0f), 1.0f);
  float last = 0.0f;
  // Steps of 0.25 are exact in binary, so the loop does reach a full charge of 1. Starting from
  // last = 0 also demands a positive speed at zero charge.
  for (float c = 0.0f; c <= 1.0f; c += 0.25f) {
    EXPECT_GT(assist::ShotSpeed(c), last);
    last = assist::ShotSpeed(c);
  }
  EXPECT_GE(assist::ShotSpeed(0.1f), 24.0f) << "a tap beats a walk-in";
}

}  // namespace
}  // namespace kb
