// The match camera: smooth follow in the follow phases, the corner view, and
// holding still everywhere else.
#include <gtest/gtest.h>

#include "match_state_fixture.hpp"

namespace kb::statetest {
namespace {

// The state machine is switched off; the camera reads the phase set by hand.
struct CameraFixture : MatchFixture {
  explicit CameraFixture(float frameTime = kDefaultFrameTime) : MatchFixture(1, frameTime) {
    game->SetEnabled(false);
  }
  Transform& cam() { return cameraObject->transform(); }
};

class CameraFollow : public ::testing::TestWithParam<InGameState> {};

TEST_P(CameraFollow, ClosesFivePercentPerFrameAndLooksAtTheTarget) {
  CameraFixture f;
  f.game->state = GetParam();
  const Vec3 start = f.cam().position();
  const Vec3 wanted = f.BallPos() + f.follow->targetOffsetPos;
  const float initial = Length(wanted - start);
  int done = 0;
  for (int n : {1, 10, 60}) {
    f.Step(n - done);
    done = n;
    EXPECT_NEAR(Length(wanted - f.cam().position()), initial * std::pow(0.95f, static_cast<float>(n)), 1e-3f)
        << n << " frames";
    EXPECT_VEC_NEAR(f.cam().forward(), Dir(f.cam().position(), f.BallPos()), 1e-4f);
  }
  EXPECT_VEC_NEAR(f.follow->oldPos, wanted - (wanted - f.cam().position()) / 0.95f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Phases, CameraFollow,
                         ::testing::Values(PLAYING, PREPARE_TO_KICK_OFF, GOAL_KICK_RUNNING, GOAL_KICK_KICKING),
                         [](const auto& info) { return std::string(ToString(info.param)); });

// The share does not depend on the frame time.
TEST(CameraFollowStep, IndependentOfFrameTime) {
  for (float frame : {1.0f / 30.0f, 1.0f / 120.0f}) {
    CameraFixture f(frame);
    f.game->state = PLAYING;
    const Vec3 wanted = f.BallPos() + f.follow->targetOffsetPos;
    const float initial = Length(wanted - f.cam().position());
    f.Step(10);
    EXPECT_NEAR(Length(wanted - f.cam().position()), initial * std::pow(0.95f, 10.0f), 1e-3f) << frame;
  }
}

TEST(CameraHold, StandsStillOutsideTheFollowAndCornerPhases) {
  for (InGameState s : {KICK_OFF, GOAL, THROW_IN, THROW_IN_CHASING, THROW_IN_DOING, THROW_IN_DONE, CORNER,
                        CORNER_DOING_2, CORNER_DONE, GOAL_KICK}) {
    SCOPED_TRACE(ToString(s));
    CameraFixture f;
    Player_Script& taker = f.AddPlayer("PlayerTeam1", {20.0f, 0.0f, 40.0f});
    f.game->SetCandidateToThrowIn(Obj(taker));
    f.game->state = s;
    f.cam().SetRotation(EulerDegrees({15.0f, 5.0f, 0.0f}));
    const Vec3 p = f.cam().position();
    const Quat q = f.cam().rotation();
    f.ballBody->SetVelocity({3.0f, 0.0f, 1.0f});
    f.Step(20);
    EXPECT_VEC_NEAR(f.cam().position(), p, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(f.cam().rotation(), q)), 1.0f, 1e-6f);
  }
}

TEST(CameraCorner, BehindAndAboveTheTakerThenSmoothFollowFromThere) {
  for (InGameState s : {CORNER_CHASING, CORNER_DOING}) {
    SCOPED_TRACE(ToString(s));
    CameraFixture f;
    Player_Script& taker = f.AddPlayer("PlayerTeam1", {30.0f, 0.0f, 50.0f}, MIDDLER, false, 225.0f);
    f.ballObject->transform().SetPosition({30.5f, 0.0f, 49.5f});
    f.game->SetCandidateToThrowIn(Obj(taker));
    f.game->state = s;
    f.Step(1);
    const Transform& t = taker.transform();
    const Vec3 view = t.position() - t.forward() * 15.0f + t.up() * 3.0f;
    EXPECT_VEC_NEAR(f.cam().position(), view, 1e-4f);
    EXPECT_VEC_NEAR(f.cam().forward(), Dir(view, f.BallPos()), 1e-4f);
    // The taker moves: the view is replaced every frame, without smoothing.
    taker.transform().SetPosition({29.0f, 0.0f, 49.0f});
    f.Step(1);
    EXPECT_VEC_NEAR(f.cam().position(), t.position() - t.forward() * 15.0f + t.up() * 3.0f, 1e-4f);

    // Open play again: the smoothing starts from the corner view.
    const Vec3 from = f.cam().position();
    f.game->state = PLAYING;
    f.Step(1);
    const Vec3 wanted = f.BallPos() + f.follow->targetOffsetPos;
    EXPECT_VEC_NEAR(f.cam().position(), from + (wanted - from) * 0.05f, 1e-4f);
  }
  // No taker known: the camera holds.
  CameraFixture f;
  f.game->state = CORNER_CHASING;
  const Vec3 p = f.cam().position();
  f.Step(3);
  EXPECT_VEC_NEAR(f.cam().position(), p, 1e-5f);
}

// The picture is drawn from a point slid forward along the line of sight
// until it is inside the bounds; the transform that play reads is left alone.
TEST(CameraPicture, SlidesForwardUntilInsideTheBounds) {
  struct Case {
    const char* what;
    Vec3 from, towards;  // the line of sight runs from `from` towards `towards`
    Vec3 shift;
  };
  const Vec2 bounds{30.0f, 50.0f};
  const Case cases[] = {
      {"inside", {10.0f, 3.0f, 20.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {"on the bound", {30.0f, 3.0f, -50.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {"past a side", {40.0f, 4.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, {-10.0f, -2.0f, 0.0f}},
      {"past an end", {0.0f, 3.0f, -60.0f}, {0.0f, 0.0f, -40.0f}, {0.0f, -1.5f, 10.0f}},
      // Past both: the axis that needs the longer slide decides.
      {"past a corner", {40.0f, 3.0f, 60.0f}, {20.0f, 0.0f, 40.0f}, {-10.0f, -1.5f, -10.0f}},
      {"past a corner, unevenly", {35.0f, 3.0f, 60.0f}, {15.0f, 0.0f, 30.0f}, {-6.667f, -1.0f, -10.0f}},
      // No way in along the line (looking outwards, or too far): left alone.
      {"looking out", {40.0f, 3.0f, 0.0f}, {60.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {"further than the slide", {60.0f, 3.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec3 forward = Dir(c.from, c.towards);
    const Vec3 shift = Camera_Script::ShiftInside(c.from, forward, bounds);
    EXPECT_VEC_NEAR(shift, c.shift, 1e-3f);
    EXPECT_NEAR(Length(glm::cross(shift, forward)), 0.0f, 1e-3f) << "off the line of sight";
  }
  EXPECT_EQ(Camera_Script::ShiftInside({500.0f, 3.0f, 500.0f}, -kForward, Vec2(0.0f)), Vec3(0.0f));
}

TEST(CameraPicture, CornerViewDrawnInsideThenFadedBackInOpenPlay) {
  CameraFixture f;
  Player_Script& taker = f.AddPlayer("PlayerTeam1", {30.0f, 0.0f, 50.0f}, MIDDLER, false, 225.0f);
  f.ballObject->transform().SetPosition({29.0f, 0.0f, 49.0f});
  f.game->SetCandidateToThrowIn(Obj(taker));
  f.follow->viewBounds = {35.0f, 55.0f};  // the corner view (15 behind the taker) lies outside
  Camera& camera = *f.cameraObject->GetComponent<Camera>();
  for (InGameState s : {CORNER_CHASING, CORNER_DOING, CORNER_DOING_2, CORNER_DONE}) {
    SCOPED_TRACE(ToString(s));
    f.game->state = s;
    f.Step(1);
    const Vec3 picture = camera.ViewPosition();
    EXPECT_GT(Length(camera.viewShift), 1.0f);
    EXPECT_LE(std::fabs(picture.x), 35.0f + 1e-3f);
    EXPECT_LE(std::fabs(picture.z), 55.0f + 1e-3f);
    // The ball stays where it was on the screen: the picture moved along the
    // line of sight, and the transform still looks at the ball.
    EXPECT_VEC_NEAR(f.cam().forward(), Dir(picture, f.BallPos()), 1e-4f);
    const Vec3 ballOnScreen = camera.WorldToScreenPoint(f.BallPos());
    const Vec2 screen = f.rt.screenSize();
    EXPECT_NEAR(ballOnScreen.x, screen.x / 2, 0.5f);
    EXPECT_NEAR(ballOnScreen.y, screen.y / 2, 0.5f);
    EXPECT_NEAR(ballOnScreen.z, Length(f.BallPos() - picture), 1e-3f);
  }
  // Open play: drawn from the camera again, the shift going at the follow's share.
  const Vec3 held = camera.viewShift;
  f.game->state = PLAYING;
  f.Step(10);
  EXPECT_VEC_NEAR(camera.viewShift, held * std::pow(0.95f, 10.0f), 1e-3f);
}

}  // namespace
}  // namespace kb::statetest
