// Field players run by the computer: steering, running home, zone positioning,
// stepping back, chasing and the opponent's attack.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "player_fixture.hpp"

namespace kb {
namespace {

using testing::AngleDiff;
using testing::PlayerFixture;
using testing::YawOf;
namespace ps = player_state;

// A point `dist` away at bearing `deg` (positive: right) from a player at the
// origin facing +z.
Vec3 AtBearing(float deg, float dist) {
  // Bearing 0 is +z and 90 is +x, so x takes the sine and z the cosine. A bearing of 30 at
  // distance 8 gives (4, 0, 6.93), and 4 / 8 is the 0.5 the steering tests expect.
  return {std::sin(deg * kDegToRad) * dist, 0.0f, std::cos(deg * kDegToRad) * dist};
}

// One computer-run player at the origin facing +z, which makes a target's bearing from the player
// the same as its bearing in the world. Home is written after Begin(), so the tests start from
// this value whatever start-up put there. With home underfoot the player counts as inside its
// zone, and tests that need it outside move home away or lower maxDistanceFromPosition.
struct AiFixture : PlayerFixture {
  Player_Script* p = nullptr;
  explicit AiFixture(const std::string& tag = "OponentTeam") {
    p = &AddPlayer(tag, {0.0f, 0.0f, 0.0f}, 0.0f, "Subject");
    Begin();
    MakeSelectable(*p);
    p->initialPosition = Vec3(0.0f);  // home at its feet unless a test moves it
  }
  void Ball(Vec3 at) { ballObject->transform().SetPosition(at); }
  float Yaw() const { return YawOf(p->transform()); }
  Vec3 Pos() const { return p->transform().position(); }
};

// ---------------------------------------------------------------- steering

TEST(PlayerSteering, ValueIsTheSineOfTheBearing) {
  const struct {
    const char* name;
    Vec3 target;
    bool replaceBehind;
    float value;
  } cases[] = {
      {"30 right", AtBearing(30.0f, 8.0f), false, 0.5f},
      {"30 left", AtBearing(-30.0f, 8.0f), false, -0.5f},
      {"ahead", {0.0f, 0.0f, 5.0f}, true, 0.0f},
      {"square right", {3.0f, 0.0f, 0.0f}, false, 1.0f},
      {"exactly behind", {0.0f, 0.0f, -5.0f}, false, 0.0f},
      {"exactly behind, replaced", {0.0f, 0.0f, -5.0f}, true, 10.0f},
      {"at the player's origin", {0.0f, 0.0f, 0.0f}, false, 0.0f},
      {"at the player's origin, replace asked", {0.0f, 0.0f, 0.0f}, true, 0.0f},
  };
  // One fixture serves all the cases because nothing is stepped: the player stays at the origin
  // with yaw 0.
  AiFixture f;
  for (const auto& c : cases) {
    // The sine is 0 both straight ahead and exactly behind, so the value alone cannot tell the two
    // apart. The flag swaps the behind case for 10, which callers multiply into a large turn.
    const float s = f.p->SteeringValue(c.target, c.replaceBehind);
    EXPECT_NEAR(s, c.value, 1e-5f) << c.name;
    // A target at zero distance has no direction, and normalising it without a guard would give
    // NaN. A NaN here would spread into the player's rotation and position.
    EXPECT_FALSE(std::isnan(f.p->inputSteer)) << c.name;
    EXPECT_FLOAT_EQ(f.p->inputSteer, s) << c.name;
  }
}

TEST(PlayerSteering, TargetAtTheOriginTurnsNobodyInAnySteeringState) {
  const Player_State states[] = {ps::GO_ORIGIN, ps::MOVE_AUTOMATIC, ps::STOLE_BALL, ps::OPONENT_ATTACK};
  for (Player_State st : states) {
    SCOPED_TRACE(ToString(st));
    AiFixture f;
    // Starting at 20 degrees rather than 0 shows up a rotation that is reset as well as one that
    // is turned.
    f.p->transform().SetRotation(EulerDegrees({0.0f, 20.0f, 0.0f}));
    f.p->maxDistanceFromPosition = -1.0f;  // MOVE_AUTOMATIC: always "out of the zone", steering home
    f.Ball(f.Pos());
    GameObject& goal = f.scene.CreateObject("Goal");
    f.p->goalPosition = &goal.transform();  // at the origin too
    f.p->state = st;
    f.Step();
    EXPECT_NEAR(f.Yaw(), 20.0f, 1e-3f);
    EXPECT_FALSE(std::isnan(f.Pos().x) || std::isnan(f.Pos().z));
    EXPECT_FLOAT_EQ(f.p->inputSteer, 0.0f);
  }
}

// ---------------------------------------------------------------- run home

TEST(PlayerGoOrigin, RunsHomeAtThreeTimesFactorTimesSpeedPlusOne) {
  AiFixture f;
  f.p->state = ps::GO_ORIGIN;
  f.p->initialPosition = {0.0f, 0.0f, 30.0f};
  f.p->stamina = 20.0f;  // factor 0.5
  f.p->Speed = 2.0f;
  f.Step();
  // 3 * (0.5 * 2 + 1) = 6 units per second, times one frame. The added 1 keeps the player moving
  // home even when the stamina and Speed product is small.
  EXPECT_NEAR(f.Pos().z, 3.0f * (0.5f * 2.0f + 1.0f) * f.dt, 1e-5f);
  EXPECT_TRUE(PlayerFixture::AnimOf(*f.p).IsPlaying("running"));
  EXPECT_EQ(f.p->state, ps::GO_ORIGIN);

  ASSERT_TRUE(f.driver.StepUntil([&] { return f.p->state == ps::MOVE_AUTOMATIC; }, 600));
  EXPECT_LT(Length(f.Pos() - f.p->initialPosition), 1.0f);
}

TEST(PlayerGoOrigin, TurnsTenPerUnitOfSteeringAndHundredWhenHomeIsExactlyBehind) {
  const struct {
    const char* name;
    Vec3 home;
    float turn;
  } cases[] = {
      {"30 right", AtBearing(30.0f, 10.0f), 5.0f},
      {"30 left", AtBearing(-30.0f, 10.0f), -5.0f},
      {"exactly behind", {0.0f, 0.0f, -10.0f}, 100.0f},
  };
  // The turn is applied per frame and not scaled by dt: 10 * 0.5 = 5 degrees at a bearing of 30.
  // Exactly behind, the steering value is replaced by 10, which gives 10 * 10 = 100 degrees.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AiFixture f;
    f.p->state = ps::GO_ORIGIN;
    f.p->initialPosition = c.home;
    f.Step();
    // Both sides go through AngleDiff so that a yaw reported as 355 compares equal to -5.
    EXPECT_NEAR(AngleDiff(f.Yaw(), 0.0f), AngleDiff(c.turn, 0.0f), 1e-2f);
  }
}

TEST(PlayerGoOrigin, ArrivalIsMeasuredBeforeTheMove) {
  AiFixture f;
  f.p->state = ps::GO_ORIGIN;
  f.p->initialPosition = {0.0f, 0.0f, 1.05f};  // not yet within 1: one more step
  // The distance check sees 1.05 and keeps the state, and then the move brings the player within
  // 1. The next frame's check is the first to notice.
  f.Step();
  EXPECT_EQ(f.p->state, ps::GO_ORIGIN);
  f.Step();
  EXPECT_EQ(f.p->state, ps::MOVE_AUTOMATIC);
}

// ---------------------------------------------------------------- zone positioning

TEST(PlayerZone, OutsideItsZoneRunsHomeTurningBothWays) {
  for (float bearing : {60.0f, -60.0f}) {
    SCOPED_TRACE(bearing);
    AiFixture f;
    f.p->state = ps::MOVE_AUTOMATIC;
    f.p->initialPosition = AtBearing(bearing, 25.0f);
    f.p->stamina = 20.0f;
    f.Ball({0.0f, 0.2f, 1.0f});  // the ball close by changes nothing
    f.Step();
    const float s = std::sin(bearing * kDegToRad);
    // Twenty degrees per unit of steering here, twice the rate of the GO_ORIGIN run: sin 60 =
    // 0.866 gives about 17.3 degrees, to either side.
    EXPECT_NEAR(AngleDiff(f.Yaw(), 0.0f), s * 20.0f, 1e-2f);
    // 5.5 per second, halved by the stamina factor. The state stays MOVE_AUTOMATIC, so running
    // back into the zone does not go through GO_ORIGIN.
    EXPECT_NEAR(Length(f.Pos()), 5.5f * f.dt * 0.5f, 1e-5f);
    EXPECT_EQ(f.p->state, ps::MOVE_AUTOMATIC);
    EXPECT_TRUE(PlayerFixture::AnimOf(*f.p).IsPlaying("running"));
  }
}

TEST(PlayerZone, AnchorTurnsThePlayerOnlyToTheRight) {
  const struct {
    const char* name;
    float ballBearing;
    float turn;
  } cases[] = {
      {"anchor 30 right", 30.0f, 10.0f},
      {"anchor 30 left", -30.0f, 0.0f},
      {"anchor 90 left", -90.0f, 0.0f},
      {"anchor exactly behind", 180.0f, 200.0f},
  };
  // With home at the origin the anchor lies in the ball's direction, so the ball's bearing sets
  // the anchor's. At 30 right the turn is 20 * 0.5 = 10 degrees, while the matching -10 on the
  // left is expected not to be applied. Exactly behind, the replaced value gives 20 * 10 = 200.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AiFixture f;
    f.p->state = ps::MOVE_AUTOMATIC;
    f.p->timeToRemove = 0.0f;  // just settled: only the turn happens
    Vec3 b = AtBearing(c.ballBearing, 10.0f);
    // The float sine of 180 degrees is not exactly 0, so AtBearing would leave a tiny x and the
    // ball would be only nearly behind.
    if (c.ballBearing == 180.0f) b = {0.0f, 0.0f, -10.0f};  // exactly behind
    f.Ball(b);
    f.Step();
    EXPECT_NEAR(AngleDiff(f.Yaw(), 0.0f), AngleDiff(c.turn, 0.0f), 1e-2f);
    EXPECT_NEAR(Length(f.Pos()), 0.0f, 1e-6f);
  }
}

TEST(PlayerZone, LeftAnchorRunsStraightOnAfterASecondUnsettled) {
  AiFixture f;
  f.p->state = ps::MOVE_AUTOMATIC;
  // More than the one second a settled player must wait, so the run can begin in this first frame.
  f.p->timeToRemove = 3.0f;
  f.p->stamina = 64.0f;
  f.Ball(AtBearing(-30.0f, 10.0f));
  f.Step();
  // The left anchor causes no turn, yet the player still runs, so it moves along its own facing
  // and not towards the anchor.
  EXPECT_NEAR(f.Yaw(), 0.0f, 1e-3f);
  EXPECT_NEAR(f.Pos().z, 5.5f * f.dt, 1e-5f);
  EXPECT_NEAR(f.Pos().x, 0.0f, 1e-6f);
  EXPECT_TRUE(PlayerFixture::AnimOf(*f.p).IsPlaying("running"));
}

TEST(PlayerZone, SettlesAtTheAnchorFacingTheBallAndWaitsASecond) {
  AiFixture f;
  f.p->state = ps::MOVE_AUTOMATIC;
  f.p->transform().SetPosition({0.0f, 0.0f, 19.0f});  // anchor (0, 0, 20) is 1 away
  f.p->timeToRemove = 3.0f;
  // Turned away from the ball first, so that yaw 0 afterwards proves a turn was made.
  f.p->transform().SetRotation(EulerDegrees({0.0f, 90.0f, 0.0f}));
  f.Ball({0.0f, 0.2f, 30.0f});
  f.Step();
  EXPECT_TRUE(PlayerFixture::AnimOf(*f.p).IsPlaying("rest"));
  // Settling sets the timer back to zero, which starts the wait measured below.
  EXPECT_NEAR(f.p->timeToRemove, 0.0f, 1e-6f);
  EXPECT_NEAR(f.Yaw(), 0.0f, 1e-3f);  // faces the ball

  // The ball moves on: the player turns but sets off only after more than 1 s.
  f.Ball({0.0f, 0.2f, -10.0f});
  f.p->transform().SetRotation(IdentityQuat());
  int framesStill = 0;
  // Turning on the spot does not change the position, so the loop ends on the first frame of
  // running. The cap of 200 keeps a player that never sets off from hanging the test.
  while (Length(f.Pos() - Vec3(0.0f, 0.0f, 19.0f)) < 1e-6f && framesStill < 200) {
    f.Step();
    ++framesStill;
  }
  // The count includes the frame that moved, and the wait must exceed one second, hence the
  // tolerance of two frames.
  EXPECT_NEAR(framesStill * f.dt, 1.0f, 2.0f * f.dt);
}

TEST(PlayerZone, BallDistanceDecidesStandOrStepBack) {
  const struct {
    const char* name;
    float distance;
    Player_State state;
    const char* clip;
  } cases[] = {
      {"5 away: stands", 5.0f, ps::MOVE_AUTOMATIC, "rest"},
      {"3 away: stands", 3.0f, ps::MOVE_AUTOMATIC, "rest"},
      {"2 away: stands", 2.0f, ps::MOVE_AUTOMATIC, "rest"},
      {"1.9 away: jumps back", 1.9f, ps::ONE_STEP_BACK, "jump_backwards_bucle"},
  };
  // The limit is strict: at exactly 2 the player stands, at 1.9 it jumps back.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AiFixture f;
    f.p->state = ps::MOVE_AUTOMATIC;
    f.p->timeToRemove = 3.0f;
    // At height 0 and straight along +x, the distance is exactly the case's number and facing the
    // ball means yaw 90.
    f.Ball({c.distance, 0.0f, 0.0f});
    f.Step();
    EXPECT_EQ(f.p->state, c.state);
    EXPECT_TRUE(PlayerFixture::AnimOf(*f.p).IsPlaying(c.clip));
    // Holds for the jump as well: the frame that chooses ONE_STEP_BACK changes state and clip, and
    // the movement starts in the next one.
    EXPECT_NEAR(Length(f.Pos()), 0.0f, 1e-6f);
    if (c.state == ps::MOVE_AUTOMATIC) {
      EXPECT_NEAR(f.Yaw(), 90.0f, 1e-3f);  // faces the ball
      EXPECT_NEAR(f.p->timeToRemove, 0.0f, 1e-6f);
    }
  }
}

TEST(PlayerStepBack, JumpsBackFourPerSecondUntilTheClipEnds) {
  AiFixture f;
  f.p->state = ps::MOVE_AUTOMATIC;
  f.p->stamina = 10.0f;  // no stamina factor
  f.p->Speed = 3.0f;     // nor Speed
  f.Ball({0.0f, 0.2f, 1.0f});
  f.Step();
  ASSERT_EQ(f.p->state, ps::ONE_STEP_BACK);
  f.Step();
  EXPECT_NEAR(f.Pos().z, -4.0f * f.dt, 1e-5f);
  // Moved far away so that the ball cannot set off a second jump when this one ends, which would
  // spoil the distance measured below.
  f.Ball({50.0f, 0.2f, 50.0f});
  ASSERT_TRUE(f.driver.StepUntil([&] { return f.p->state != ps::ONE_STEP_BACK; }, 120));
  EXPECT_EQ(f.p->state, ps::MOVE_AUTOMATIC);
  // 1 s clip at speed 1.5: about 2/3 s of stepping back at 4 per second.
  EXPECT_NEAR(f.Pos().z, -4.0f / 1.5f, 0.15f);
}

// ---------------------------------------------------------------- chase

TEST(PlayerChase, SteersTwentyPerUnitAndRunsAtFourAndAHalf) {
  const struct {
    const char* name;
    Vec3 ball;
    float turn;
  } cases[] = {
      {"30 right", AtBearing(30.0f, 10.0f), 10.0f},
      {"30 left", AtBearing(-30.0f, 10.0f), -10.0f},
      {"exactly behind: no extra turn", {0.0f, 0.0f, -10.0f}, 0.0f},
  };
  // 20 * 0.5 = 10 degrees per frame at a bearing of 30. The chase does not replace the behind
  // case, so with the ball exactly behind the sine is 0 and the player runs straight on, away from
  // it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AiFixture f;
    f.p->state = ps::STOLE_BALL;
    f.p->stamina = 48.0f;  // 0.75 after a frame's recovery rounds to within 1e-3
    f.p->Speed = 1.2f;
    f.Ball(c.ball);
    f.Step();
    EXPECT_NEAR(AngleDiff(f.Yaw(), 0.0f), c.turn, 1e-2f);
    // The factor is read after the step, so it includes that frame's recovery. At about 0.75 the
    // speed is 4.5 * 0.75 * 1.2 = 4.05 per second.
    EXPECT_NEAR(Length(f.Pos()), 4.5f * f.dt * f.p->StaminaFactor() * 1.2f, 1e-4f);
    EXPECT_TRUE(PlayerFixture::AnimOf(*f.p).IsPlaying("running"));
    EXPECT_EQ(f.p->state, ps::STOLE_BALL);
  }
}

// ---------------------------------------------------------------- attack

struct AttackFixture : PlayerFixture {
  Player_Script* carrier = nullptr;
  Player_Script* mate = nullptr;
  GameObject* goal = nullptr;
  // Opponent carrier at the origin attacking -z; a team-mate at `mateAt`
  // (world), a goal at `goalAt`.
  AttackFixture(Vec3 mateAt, Vec3 goalAt, std::uint64_t seed = 1) : PlayerFixture(seed) {
    goal = &scene.CreateObject("Goal");
    goal->transform().SetPosition(goalAt);
    // Yaw 180 faces -z, so for the carrier "ahead" means a smaller z and its right is -x.
    carrier = &AddPlayer("OponentTeam", {0.0f, 0.0f, 0.0f}, 180.0f, "Carrier");
    mate = &AddPlayer("OponentTeam", mateAt, 180.0f, "Mate");
    carrier->goalPosition = &goal->transform();
    Begin();
    MakeSelectable(*carrier);
    carrier->state = ps::OPONENT_ATTACK;
    // Ownership is assigned directly, after Begin(), so the attack starts without the carrier
    // having to touch the ball.
    ball->owner = &carrier->gameObject();
  }
};

TEST(PlayerAttack, CarriesTheBallAtTheGoal) {
  // The team-mate is level and the goal is 60 away, beyond shooting range, so neither a pass nor a
  // shot can interrupt the run.
  AttackFixture f({30.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -60.0f});
  f.carrier->stamina = 20.0f;  // factor 0.5
  f.carrier->Speed = 2.0f;
  f.carrier->timeToPass = 5.0f;
  f.Step();
  const Vec3 fwd = f.carrier->transform().forward();
  EXPECT_TRUE(PlayerFixture::AnimOf(*f.carrier).IsPlaying("running_ball"));
  // 4 * 0.5 * 2 = 4 units per second, towards -z.
  EXPECT_NEAR(f.carrier->transform().position().z, -4.0f * f.dt * 0.5f * 2.0f, 1e-5f);
  // The spin speed is taken before this frame's steering, without stamina or Speed.
  EXPECT_NEAR(Length(f.carrier->actualVelocityPlayer), 5.0f * f.dt, 1e-5f);
  EXPECT_NEAR(fwd.z, -1.0f, 1e-4f);
  EXPECT_NEAR(f.carrier->timeToPass, 5.0f - f.dt, 1e-5f);
  EXPECT_EQ(f.carrier->state, ps::OPONENT_ATTACK);
}

TEST(PlayerAttack, SteersTenPerUnitTowardsTheGoalWithNoBehindReplacement) {
  const struct {
    const char* name;
    Vec3 goal;
    float turn;
  } cases[] = {
      {"30 to its right", {-20.0f, 0.0f, -34.641f}, 5.0f},  // facing -z, its right is -x
      {"exactly behind", {0.0f, 0.0f, 40.0f}, 0.0f},
  };
  // The first goal is 40 away and 20 to the side, so the sine is 0.5 and the turn 10 * 0.5 = 5
  // degrees. With the goal exactly behind the sine is 0, and the carrier keeps running away from
  // it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AttackFixture f({30.0f, 0.0f, 0.0f}, c.goal);
    f.carrier->timeToPass = 5.0f;
    f.Step();
    EXPECT_NEAR(AngleDiff(YawOf(f.carrier->transform()), 180.0f), c.turn, 1e-2f);
  }
}

TEST(PlayerAttack, PassesOnlyWhenTheTimerIsUpAndATeamMateIsAhead) {
  {
    // Nobody ahead: the timer runs out and stays out, no pass.
    AttackFixture f({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -200.0f});
    f.carrier->timeToPass = 0.05f;
    f.Step(30);
    EXPECT_EQ(f.carrier->state, ps::OPONENT_ATTACK);
    // The timer keeps counting below zero, because a redraw comes with a decision to pass and none
    // was made.
    EXPECT_LT(f.carrier->timeToPass, -0.3f);
    EXPECT_EQ(f.ball->owner, &f.carrier->gameObject());
  }
  {
    // A team-mate ahead but the timer still running: no pass yet.
    AttackFixture f({3.0f, 0.0f, -10.0f}, {0.0f, 0.0f, -200.0f});
    f.carrier->timeToPass = 0.5f;
    // Twenty frames stay inside the half second, and the fifteen after them go past it.
    f.Step(20);
    EXPECT_EQ(f.carrier->state, ps::OPONENT_ATTACK);
    f.Step(15);
    EXPECT_EQ(f.carrier->state, ps::PASSING);
  }
}

TEST(PlayerAttack, PassDecisionRedrawsTheTimerAndOpensAOneSecondWindow) {
  float lo = 10.0f, hi = 0.0f;
  // Each seed gives its own fixture and so its own draw, which lets the loop check the range from
  // 1 to 5 as well as the spread.
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    AttackFixture f({3.0f, 0.0f, -10.0f}, {0.0f, 0.0f, -200.0f}, seed);
    f.carrier->timeToPass = 0.0f;
    f.Step();
    ASSERT_EQ(f.carrier->state, ps::PASSING);
    EXPECT_TRUE(PlayerFixture::AnimOf(*f.carrier).IsPlaying("pass"));
    EXPECT_GE(f.carrier->timeToPass, 1.0f);
    EXPECT_LE(f.carrier->timeToPass, 5.0f);
    // The window opens at 1 and is already counted down once in the same frame, hence 1 - dt.
    EXPECT_NEAR(f.carrier->timeToBeSelectable, 1.0f - f.dt, 1e-5f);
    EXPECT_TRUE(f.carrier->temporallyUnselectable);
    lo = std::min(lo, f.carrier->timeToPass);
    hi = std::max(hi, f.carrier->timeToPass);

    // Released to the team-mate; the passer cannot take it straight back.
    ASSERT_TRUE(f.driver.StepUntil([&] { return f.ball->owner == nullptr; }, 60));
    EXPECT_GT(Length(f.ballBody->velocity()), 14.0f);
    // Puts the ball back at the passer's feet while its window is still open. The touch must leave
    // the ball without an owner, or a pass would end where it began.
    f.PlaceBallInFrameOf(*f.carrier, {0.0f, 0.2f, 0.5f});
    f.Touch(*f.carrier);
    EXPECT_EQ(f.ball->owner, nullptr);
  }
  // A timer reset to a constant would pass the range checks above but give a spread of 0.
  EXPECT_GT(hi - lo, 0.5f);
}

TEST(PlayerAttack, ShootsWithinTwentyOfAGoalAheadAndTheShotBeatsAPass) {
  const struct {
    const char* name;
    Vec3 goal;
    bool mateAhead;
    float timeToPass;
    Player_State state;
  } cases[] = {
      {"goal 19 ahead", {0.0f, 0.0f, -19.0f}, false, 5.0f, ps::SHOOTING},
      {"goal 21 ahead", {0.0f, 0.0f, -21.0f}, false, 5.0f, ps::OPONENT_ATTACK},
      {"goal 10 behind", {0.0f, 0.0f, 10.0f}, false, 5.0f, ps::OPONENT_ATTACK},
      {"pass and shot in one frame", {0.0f, 0.0f, -19.0f}, true, 0.0f, ps::SHOOTING},
      {"pass alone", {0.0f, 0.0f, -40.0f}, true, 0.0f, ps::PASSING},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The carrier faces -z, so z = -8 puts the team-mate ahead and z = 8 behind.
    AttackFixture f(c.mateAhead ? Vec3(3.0f, 0.0f, -8.0f) : Vec3(3.0f, 0.0f, 8.0f), c.goal);
    f.carrier->timeToPass = c.timeToPass;
    f.Step();
    // When both are due in one frame, the pass is decided and redraws the timer, but the shot
    // decides the final state. Taking the shot must not skip the pass decision, which the timer
    // check below relies on.
    EXPECT_EQ(f.carrier->state, c.state);
    if (c.state == ps::SHOOTING) {
      EXPECT_TRUE(PlayerFixture::AnimOf(*f.carrier).IsPlaying("shoot"));
      EXPECT_NEAR(f.carrier->timeToBeSelectable, 1.0f - f.dt, 1e-5f);
    }
    if (c.mateAhead) {
      EXPECT_GE(f.carrier->timeToPass, 1.0f);  // the pass was decided (timer redrawn) either way
    }
  }
}

TEST(PlayerAttack, LoneCarrierRunsAtTheGoalAndShoots) {
  // The team-mate starts behind, so the expired timer does not lead to a pass. The goal is about
  // 45 away, so the carrier has to run some 25 units, steering right the whole time or until lined
  // up, before it may shoot.
  AttackFixture f({0.0f, 0.0f, 5.0f}, {6.0f, 0.0f, -45.0f});
  f.carrier->timeToPass = 0.0f;
  ASSERT_TRUE(f.driver.StepUntil([&] { return f.carrier->state != ps::OPONENT_ATTACK; }, 900));
  EXPECT_EQ(f.carrier->state, ps::SHOOTING);
  // Taken when the shot is decided, before the ball leaves, so the direction check below allows
  // for a small difference.
  const Vec3 toGoal = f.goal->transform().position() - f.carrier->transform().position();
  EXPECT_LT(Length(toGoal), 20.0f);
  ASSERT_TRUE(f.driver.StepUntil([&] { return f.ball->owner == nullptr; }, 60));
  const Vec3 v = f.ballBody->velocity();
  // Height is left out because 30 is the speed along the ground; any lift comes on top of it.
  EXPECT_NEAR(Length(Vec3(v.x, 0.0f, v.z)), 30.0f, 1e-3f);
  // A dot product of 0.95 allows about 18 degrees between the shot and the line to the goal.
  EXPECT_GT(glm::dot(SafeNormalize(Vec3(v.x, 0.0f, v.z)), SafeNormalize(toGoal)), 0.95f);
}

TEST(PlayerAttack, NoOneInFrontAnswersWhetherSomeoneIsAhead) {
  PlayerFixture f;
  Player_Script& p = f.AddPlayer("OponentTeam", {0.0f, 0.0f, 0.0f});
  GameObject& ahead = f.scene.CreateObject("Ahead");
  // Barely in front and well to the side: any positive forward offset counts, whatever the
  // sideways distance.
  ahead.transform().SetPosition({5.0f, 0.0f, 0.01f});
  GameObject& behind = f.scene.CreateObject("Behind");
  behind.transform().SetPosition({-5.0f, 0.0f, -1.0f});
  GameObject& level = f.scene.CreateObject("Level");
  level.transform().SetPosition({7.0f, 0.0f, 0.0f});
  f.Begin();
  // The result reads the opposite way to the name: true means somebody is ahead. An empty list,
  // the player itself and anyone exactly level all give false.
  EXPECT_FALSE(p.NoOneInFront({}));
  EXPECT_FALSE(p.NoOneInFront({&p.gameObject()}));
  EXPECT_FALSE(p.NoOneInFront({&behind, &level, &p.gameObject()}));
  // One object ahead is enough, even when the list starts with one behind.
  EXPECT_TRUE(p.NoOneInFront({&behind, &ahead}));
}

}  // namespace
}  // namespace kb
