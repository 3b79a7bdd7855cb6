// Goalkeeper behaviour: resting, coming out, catching, throwing out, diving,
// and the penalty-area volume that sends a keeper home.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "match/Area_Script.hpp"
#include "match/GoalKeeperJump.hpp"
#include "match/GoalKeeperJump_Down.hpp"
#include "match/GoalKeeper_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Sphere.hpp"
#include "platform/driver.hpp"

namespace kb {
namespace {

// The bound is inclusive, and a NaN in either vector makes the comparison false, so a broken
// position fails the check instead of slipping through.
bool Near(const Vec3& a, const Vec3& b, float eps = 1e-4f) { return Length(a - b) <= eps; }
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A keeper at the origin facing +z (towards the centre spot), a ball, and a
// state machine on the main camera whose own step is off so each test sets
// the phase itself.
struct KeeperScene {
  // Members are initialised in the order they are declared: rt is taken from driver and scene is
  // created through rt, so these three must keep this order.
  HeadlessDriver driver;
  Runtime& rt = driver.runtime();
  Scene& scene = rt.CreateScene("KeeperFixture");
  InGameState_Script* game = nullptr;
  GameObject* ball = nullptr;
  Sphere* sphere = nullptr;
  Rigidbody* ballBody = nullptr;
  SphereCollider* ballCollider = nullptr;
  GameObject* keeperObject = nullptr;
  GoalKeeper_Script* keeper = nullptr;
  Animation* anim = nullptr;
  CapsuleCollider* capsule = nullptr;
  Transform* hand = nullptr;
  GameObject* centre = nullptr;

  // The default layout puts the ball 30 units in front of the keeper and the centre spot 50, so
  // the keeper has no reason to leave its place until a test moves the ball. The position given
  // here also becomes its home.
  explicit KeeperScene(Vec3 keeperPosition = Vec3(0.0f), const char* keeperTag = "GoalKeeper") {
    // There is no ground in this scene, so a ball under gravity would sink away from the height a
    // test gave it.
    rt.physics().gravity = Vec3(0.0f);

    GameObject& cam = scene.CreateObject("Main Camera", "MainCamera");
    game = &cam.AddComponent<InGameState_Script>();
    game->SetEnabled(false);

    centre = &scene.CreateObject("Centre");
    centre->transform().SetPosition({0.0f, 0.0f, 50.0f});

    ball = &scene.CreateObject("Ball", "Ball");
    ball->transform().SetPosition({0.0f, 0.11f, 30.0f});
    sphere = &ball->AddComponent<Sphere>();
    // The tests use this component for its owner field; disabled, it takes no step of its own
    // between frames.
    sphere->SetEnabled(false);
    ballBody = &ball->AddComponent<Rigidbody>();
    ballBody->mass = 1.0f;
    ballBody->useGravity = false;
    ballCollider = &ball->AddComponent<SphereCollider>();
    ballCollider->radius = 0.11f;

    keeperObject = &scene.CreateObject("Keeper", keeperTag);
    keeperObject->transform().SetPosition(keeperPosition);
    anim = &keeperObject->AddComponent<Animation>();
    // The clip lengths are part of the expected numbers below. A dive clip of 1 second makes 0.45
    // of it 27 frames at 60 a second, and one frame of the throw-out clip is 1/60 of its
    // normalised time. Change a length here and those checks must change too.
    anim->AddClip("goalkeeper_rest", 1.0f, true)
        .AddClip("running", 0.8f, true)
        .AddClip("goalkeeper_get_ball_front", 0.5f)
        .AddClip("goalkeeper_catch_ball", 0.6f)
        .AddClip("goalkeeper_throw_out", 1.0f)
        .AddClip("goalkeeper_clear_left_up", 1.0f)
        .AddClip("goalkeeper_clear_right_up", 1.0f)
        .AddClip("goalkeeper_clear_left_down", 1.0f)
        .AddClip("goalkeeper_clear_right_down", 1.0f)
        .AddClip("rest", 1.0f, true)
        .AddClip("backwards", 1.0f)
        .AddClip("saque_esquina", 1.0f);
    capsule = &keeperObject->AddComponent<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = {0.0f, 0.9f, 0.0f};
    // The hand is a child of the keeper, so its world position follows every turn and step; a held
    // ball is compared with that position, not with the offset below.
    GameObject& handObject = scene.CreateObject("Hand", "Untagged", &keeperObject->transform());
    handObject.transform().SetLocalPosition({0.3f, 1.2f, 0.4f});
    hand = &handObject.transform();

    // The keeper is added after its clips and capsule, and its references are filled in before the
    // first step, because that step runs Start, which records home from where the object then
    // stands.
    keeper = &keeperObject->AddComponent<GoalKeeper_Script>();
    keeper->sphere = sphere;
    keeper->centro_campo = &centre->transform();
    keeper->hand_bone = hand;
    keeper->capsuleCollider = capsule;

    driver.Step(1);  // Start
    game->state = PLAYING;
  }

  // Builds a contact by hand, so a test can call OnCollisionStay in a state of its choosing
  // without bringing the two bodies together. It points at the live ball, so a tag changed before
  // the call is what the keeper sees.
  Collision BallContact() {
    Collision c;
    c.collider = ballCollider;
    c.gameObject = ball;
    c.rigidbody = ballBody;
    return c;
  }
  void PlaceBall(Vec3 p) { ball->transform().SetPosition(p); }
  // Ball in the keeper's local frame, held kinematic so physics leaves it there.
  void PlaceBallLocal(Vec3 local) {
    // The local offset is turned into a world position once, here. The ball does not follow when
    // the keeper later turns or walks, and it stays kinematic until something releases it.
    ballBody->SetKinematic(true);
    PlaceBall(keeperObject->transform().TransformPoint(local));
  }
  Vec3 KeeperPos() const { return keeperObject->transform().position(); }
  double Now() { return rt.time().time; }
};

TEST(GoalKeeper, StartTakesHomeRestsAndResetsClipSpeeds) {
  HeadlessDriver driver;
  Scene& scene = driver.runtime().CreateScene("S");
  GameObject& object = scene.CreateObject("Keeper", "GoalKeeper");
  object.transform().SetPosition({2.0f, 0.0f, -40.0f});
  Animation& anim = object.AddComponent<Animation>();
  for (const char* clip : {"running", "goalkeeper_clear_left_up", "goalkeeper_clear_right_up",
                           "goalkeeper_clear_left_down", "goalkeeper_clear_right_down", "goalkeeper_throw_out"}) {
    anim.AddClip(clip, 1.0f);
    // Half speed going in, so that a speed of 1 afterwards can only come from the reset, and 0.5
    // on the throw-out clip shows it was left alone.
    anim.SetSpeed(clip, 0.5f);
  }
  auto& keeper = object.AddComponent<GoalKeeper_Script>();
  // Begins in a state other than RESTING, so the last check passes only if the first step sets it.
  keeper.state = keeper_state::PASS_HAND;
  driver.Step(1);

  EXPECT_TRUE(Near(keeper.initial_Position, {2.0f, 0.0f, -40.0f}));
  for (const char* clip : {"running", "goalkeeper_clear_left_up", "goalkeeper_clear_right_up",
                           "goalkeeper_clear_left_down", "goalkeeper_clear_right_down"})
    EXPECT_FLOAT_EQ(anim.Speed(clip), 1.0f) << clip;
  EXPECT_FLOAT_EQ(anim.Speed("goalkeeper_throw_out"), 0.5f);  // as authored
  EXPECT_EQ(keeper.state, keeper_state::RESTING);
}

TEST(GoalKeeper, TurnsTowardsTargetBySineOfBearingThenRuns) {
  struct Case {
    Vec3 target;
    float expectedYaw;  // degrees, positive = towards +x
  };
  // One frame turns the keeper by 10 degrees times the sine of the bearing. For a target at (1, 0,
  // 1) the bearing is 45 degrees, the sine 0.707 and the turn about 7.07 degrees; at (3, 0, 0) the
  // sine is 1 and the turn the full 10.
  const float s = 10.0f * std::sqrt(0.5f);
  // A target exactly behind has a sine of 0; it gets the sharp 100-degree turn.
  for (const Case& c : {Case{{1.0f, 0.0f, 1.0f}, s}, Case{{-1.0f, 0.0f, 1.0f}, -s}, Case{{0.0f, 0.0f, 5.0f}, 0.0f},
                        Case{{3.0f, 0.0f, 0.0f}, 10.0f}, Case{{0.0f, 0.0f, -5.0f}, 100.0f}}) {
    KeeperScene f;
    // Home is overwritten after the fixture's first step, since Start would have replaced it with
    // the keeper's own position.
    f.keeper->initial_Position = c.target;
    f.keeper->state = keeper_state::GO_ORIGIN;
    f.driver.Step(1);
    const float rad = c.expectedYaw * kDegToRad;
    const Vec3 expectedForward{std::sin(rad), 0.0f, std::cos(rad)};
    EXPECT_TRUE(Near(f.keeperObject->transform().forward(), expectedForward)) << c.expectedYaw;
    // The step of 6 units a second, 0.1 a frame, is taken along the new heading. Moving before
    // turning would leave the keeper at (0, 0, 0.1), about 0.017 off in the 10-degree case and far
    // outside the tolerance of 0.0001.
    EXPECT_TRUE(Near(f.KeeperPos(), expectedForward * (6.0f / 60.0f))) << c.expectedYaw;
    EXPECT_TRUE(f.anim->IsPlaying("running"));
  }
}

// A target exactly at the keeper's origin has no bearing: the keeper keeps its
// heading that frame instead of dividing by zero.
TEST(GoalKeeper, TargetAtOwnOriginGivesNoTurnAndNoNaN) {
  {
    KeeperScene f;  // home is where it stands
    // Turned away from the default heading, so that a rotation reset to identity would not pass
    // for an unchanged one.
    f.keeperObject->transform().RotateYaw(30.0f);
    const Vec3 forward = f.keeperObject->transform().forward();
    f.keeper->state = keeper_state::GO_ORIGIN;
    f.driver.Step(1);
    EXPECT_TRUE(Finite(f.KeeperPos()));
    EXPECT_TRUE(Near(f.keeperObject->transform().forward(), forward));
    EXPECT_EQ(f.keeper->state, keeper_state::RESTING);
  }
  {
    KeeperScene f;
    f.PlaceBallLocal({0.0f, 0.0f, 0.0f});
    const Vec3 forward = f.keeperObject->transform().forward();
    f.keeper->state = keeper_state::STOLE_BALL;
    f.driver.Step(1);
    EXPECT_TRUE(Finite(f.KeeperPos()));
    EXPECT_TRUE(Near(f.keeperObject->transform().forward(), forward));
    // With no bearing to turn to it still takes its 0.1 step along the old heading, and chasing
    // goes on, unlike walking home, which ends in RESTING above.
    EXPECT_TRUE(Near(f.KeeperPos(), forward * 0.1f));
    EXPECT_EQ(f.keeper->state, keeper_state::STOLE_BALL);
  }
}

// After a goal kick the keeper stands at the goal-kick spot facing the pitch
// with its home exactly behind it; it must turn round and walk home, for
// whichever way the spot faces.
TEST(GoalKeeper, SentHomeFromTheGoalKickSpotWithHomeExactlyBehindGetsHome) {
  // The rotation must be set before home is worked out, as home is 5 units behind in the keeper's
  // own frame. At yaw 180 rounding may leave home a hair off exactly behind, where a turn by the
  // sine alone would be almost nothing, so the sharp turn has to cover that as well.
  for (float yaw : {0.0f, 180.0f}) {
    KeeperScene f;
    f.PlaceBallLocal({0.0f, 0.11f, 60.0f});  // far away: nothing to come out for
    f.keeperObject->transform().SetRotation(EulerDegrees({0.0f, yaw, 0.0f}));
    const Vec3 home = f.keeperObject->transform().TransformPoint({0.0f, 0.0f, -5.0f});
    f.keeper->initial_Position = home;
    f.keeper->state = keeper_state::GO_ORIGIN;
    // At 0.1 a frame the 5 units need at most about 50 frames once it has turned, so 180 leaves
    // ample room; a keeper that ran straight on would never rest.
    ASSERT_TRUE(f.driver.StepUntil([&] { return f.keeper->state == keeper_state::RESTING; }, 180)) << yaw;
    EXPECT_LT(Length(f.KeeperPos() - home), 1.0f + 0.1f) << yaw;
  }
}

TEST(GoalKeeper, RestsFacingBallAndComesOutWithinTen) {
  KeeperScene f;
  // The square root of 6 x 6 + 9 x 9 is 10.8, just outside the 10 units at which the keeper comes
  // out; the later spot at (6, 7) is 9.2 away, just inside.
  f.PlaceBallLocal({6.0f, 0.11f, 9.0f});  // about 10.8 away
  f.driver.Step(2);
  EXPECT_EQ(f.keeper->state, keeper_state::RESTING);
  EXPECT_TRUE(f.anim->IsPlaying("goalkeeper_rest"));
  EXPECT_EQ(f.capsule->direction(), GoalKeeper_Script::kCapsuleUpright);
  // Faces the ball, turning about the vertical only.
  const Vec3 toBall = SafeNormalize(Vec3(6.0f, 0.0f, 9.0f));
  EXPECT_TRUE(Near(f.keeperObject->transform().forward(), toBall));

  // Placed in world coordinates, because the keeper has turned to the ball by now and a local
  // offset would land somewhere else.
  f.PlaceBall({6.0f, 0.11f, 7.0f});  // about 9.2 away
  f.driver.Step(1);
  EXPECT_EQ(f.keeper->state, keeper_state::STOLE_BALL);
  const float before = Length(f.KeeperPos() - f.ball->transform().position());
  f.driver.Step(20);
  // Twenty frames at 0.1 cover 2 units at most; asking for 1.5 leaves room for the turn at the
  // start.
  EXPECT_LT(Length(f.KeeperPos() - f.ball->transform().position()), before - 1.5f);
  EXPECT_EQ(f.keeper->state, keeper_state::STOLE_BALL);  // no exit of its own
}

// Each row hands the keeper one contact and checks two separate results. A ball 0.35 or more above
// its origin is not caught but still counts as touched in open play, while a wrong phase, a busy
// keeper or another tag gives neither.
TEST(GoalKeeper, CatchOnlyLowBallOnlyInOpenPlayOnlyInCatchingStates) {
  struct Case {
    const char* name;
    InGameState phase;
    GoalKeeper_State before;
    float ballLocalY;  // above the keeper's origin
    const char* otherTag;
    bool caught;
    bool touched;  // lastTouched becomes the keeper
  };
  const std::vector<Case> cases = {
      {"resting low", PLAYING, keeper_state::RESTING, 0.2f, "Ball", true, true},
      {"going home low", PLAYING, keeper_state::GO_ORIGIN, 0.2f, "Ball", true, true},
      {"chasing just under", PLAYING, keeper_state::STOLE_BALL, 0.34f, "Ball", true, true},
      {"already catching", PLAYING, keeper_state::GET_BALL_DOWN, 0.1f, "Ball", true, true},
      {"at the limit", PLAYING, keeper_state::STOLE_BALL, 0.35f, "Ball", false, true},
      {"high ball", PLAYING, keeper_state::RESTING, 1.5f, "Ball", false, true},
      {"throw-in phase", THROW_IN_CHASING, keeper_state::STOLE_BALL, 0.2f, "Ball", false, false},
      {"corner phase", CORNER_DOING, keeper_state::RESTING, 0.2f, "Ball", false, false},
      {"goal phase", GOAL, keeper_state::RESTING, 0.2f, "Ball", false, false},
      {"holding", PLAYING, keeper_state::UP_WITH_BALL, 0.2f, "Ball", false, false},
      {"throwing", PLAYING, keeper_state::PASS_HAND, 0.2f, "Ball", false, false},
      {"goal kick", PLAYING, keeper_state::GOAL_KICK, 0.2f, "Ball", false, false},
      {"diving", PLAYING, keeper_state::JUMP_LEFT_DOWN, 0.2f, "Ball", false, false},
      {"not the ball", PLAYING, keeper_state::RESTING, 0.2f, "PlayerTeam1", false, false},
  };
  for (const Case& c : cases) {
    // The keeper stands half a unit up and is turned sideways, so the height limit must be
    // measured from its own origin: the ball at 0.34 is at 0.84 in the world and must still be
    // caught.
    KeeperScene f({0.0f, 0.5f, 0.0f});
    f.keeperObject->transform().RotateYaw(90.0f);
    GameObject& someone = f.scene.CreateObject("Striker", "OponentTeam");
    // An owner is set beforehand so both outcomes show: a catch clears it, and every other row
    // must leave it in place.
    f.sphere->owner = &someone;
    f.game->state = c.phase;
    f.keeper->state = c.before;
    f.PlaceBallLocal({0.0f, c.ballLocalY, 0.5f});
    // The same object is retagged instead of using another one, so in the last row the tag alone
    // makes the contact not count.
    f.ball->SetTag(c.otherTag);

    f.keeper->OnCollisionStay(f.BallContact());

    EXPECT_EQ(f.game->lastTouched(), c.touched ? f.keeperObject : nullptr) << c.name;
    if (c.caught) {
      EXPECT_EQ(f.keeper->state, keeper_state::GET_BALL_DOWN) << c.name;
      EXPECT_EQ(f.sphere->owner, nullptr) << c.name;
      EXPECT_TRUE(f.anim->IsPlaying("goalkeeper_get_ball_front")) << c.name;
    } else {
      EXPECT_EQ(f.keeper->state, c.before) << c.name;
      EXPECT_EQ(f.sphere->owner, &someone) << c.name;
    }
  }
}

// Follows one catch through its states: GET_BALL_DOWN, UP_WITH_BALL, PASS_HAND and GO_ORIGIN. The
// hold is timed from the end of the catch clip, not from the contact, so each wait for that clip
// must come before the clock is read.
TEST(GoalKeeper, CatchHoldThrowOutTimingAndForce) {
  KeeperScene f;
  f.PlaceBallLocal({0.0f, 0.2f, 0.5f});
  f.keeper->OnCollisionStay(f.BallContact());
  ASSERT_EQ(f.keeper->state, keeper_state::GET_BALL_DOWN);

  // Getting the ball down, then up: the ball sits in the hand throughout.
  ASSERT_TRUE(f.driver.StepUntil([&] { return f.keeper->state == keeper_state::UP_WITH_BALL; }, 120));
  ASSERT_TRUE(f.driver.StepUntil([&] { return !f.anim->IsPlaying("goalkeeper_catch_ball"); }, 120));
  EXPECT_TRUE(Near(f.ball->transform().position(), f.hand->position()));
  // While getting up it turned to the centre of the pitch.
  EXPECT_TRUE(Near(f.keeperObject->transform().forward(), {0.0f, 0.0f, 1.0f}));

  // First hold: 1 second.
  double upAt = f.Now();
  ASSERT_TRUE(f.driver.StepUntil([&] { return f.keeper->state == keeper_state::PASS_HAND; }, 600));
  // The state changes on whole frames, so the time may be off by one; a frame and a half also
  // absorbs rounding.
  EXPECT_NEAR(f.Now() - upAt, 1.0, 1.5 / 60.0);
  EXPECT_TRUE(f.ballBody->isKinematic());
  Random expectedDraws;
  // Repeats the draw with a generator of its own from seed 1. The values agree only while this is
  // the first number the scene draws; another draw before it would shift the result.
  expectedDraws.Seed(1);
  const float secondHold = expectedDraws.Range(2.0f, 5.0f);
  // By the time of the throw the field already holds the length of the next hold, not of the one
  // just served.
  EXPECT_FLOAT_EQ(f.keeper->timeToSacar, secondHold);

  // Released once, on the first frame past 0.65 of the throw.
  ASSERT_TRUE(f.driver.StepUntil([&] { return !f.ballBody->isKinematic(); }, 120));
  EXPECT_GT(f.anim->NormalizedTime("goalkeeper_throw_out"), 0.65f);
  // One frame is 1/60 of this 1-second clip, so a release on the first frame past 0.65 falls
  // within two frames of it.
  EXPECT_LT(f.anim->NormalizedTime("goalkeeper_throw_out"), 0.65f + 2.0f / 60.0f);
  const Vec3 forward = f.keeperObject->transform().forward();
  // The ball must be out of the keeper's hands and no longer kinematic for a push to move it: 5000
  // along the keeper's heading and 1300 upwards, read while still pending.
  EXPECT_TRUE(Near(f.ballBody->pendingForce(), forward * 5000.0f + Vec3(0.0f, 1300.0f, 0.0f), 0.01f));
  ASSERT_TRUE(f.driver.StepUntil([&] { return f.keeper->state != keeper_state::PASS_HAND; }, 120));
  EXPECT_EQ(f.keeper->state, keeper_state::GO_ORIGIN);

  // Second catch: held for the drawn 2..5 seconds.
  f.PlaceBallLocal({0.0f, 0.2f, 0.5f});
  // Put back to RESTING by hand, since the walk home is not under test here and the next contact
  // needs a state that can catch.
  f.keeper->state = keeper_state::RESTING;
  f.keeper->OnCollisionStay(f.BallContact());
  ASSERT_EQ(f.keeper->state, keeper_state::GET_BALL_DOWN);
  ASSERT_TRUE(f.driver.StepUntil([&] { return f.keeper->state == keeper_state::UP_WITH_BALL; }, 120));
  ASSERT_TRUE(f.driver.StepUntil([&] { return !f.anim->IsPlaying("goalkeeper_catch_ball"); }, 120));
  upAt = f.Now();
  ASSERT_TRUE(f.driver.StepUntil([&] { return f.keeper->state == keeper_state::PASS_HAND; }, 600));
  // Compared with the value saved before the second catch, because the field may have been drawn
  // again by now.
  EXPECT_NEAR(f.Now() - upAt, secondHold, 1.5 / 60.0);
  EXPECT_GE(f.keeper->timeToSacar, 2.0f);
  EXPECT_LE(f.keeper->timeToSacar, 5.0f);
}

TEST(GoalKeeper, ContactWhileHoldingNeitherRestartsCatchNorCountsAsTouch) {
  KeeperScene f;
  f.PlaceBallLocal({0.0f, 0.2f, 0.5f});
  f.keeper->OnCollisionStay(f.BallContact());
  ASSERT_TRUE(f.driver.StepUntil([&] { return f.keeper->state == keeper_state::UP_WITH_BALL; }, 120));
  GameObject& other = f.scene.CreateObject("Striker", "OponentTeam");
  // Another toucher is recorded after the catch, so a contact wrongly counted while holding would
  // show as the keeper replacing it.
  f.game->SetLastTouched(&other);
  f.keeper->OnCollisionStay(f.BallContact());
  EXPECT_EQ(f.keeper->state, keeper_state::UP_WITH_BALL);
  EXPECT_EQ(f.game->lastTouched(), &other);
  EXPECT_TRUE(f.anim->IsPlaying("goalkeeper_catch_ball"));
}

// One ball entering one volume. low chooses the GoalKeeperJump_Down component over GoalKeeperJump,
// the tag gives the side, and rows without a dive expect the state they began with.
struct DiveCase {
  const char* name;
  bool low;
  const char* volumeTag;
  Vec3 velocity;
  const char* otherTag;
  GoalKeeper_State before;
  GoalKeeper_State expected;
  const char* clip;  // null: no dive
  const char* log;   // null: no log line
};

// Velocity at `trueDegrees` from the keeper's forward (+z), turning towards +x.
Vec3 AtAngle(float trueDegrees, float speed) {
  // At 0 degrees the ball runs the way the keeper faces, so away from it; at 180 it comes head on.
  const float r = trueDegrees * kDegToRad;
  return Vec3(std::sin(r), 0.0f, std::cos(r)) * speed;
}

TEST(GoalKeeperDive, VolumesDiveOnlyForFastBallsComingAtTheKeeper) {
  using namespace keeper_state;
  // A dive needs a speed above 5 and an angle above 90 after multiplying radians by 57. An angle
  // of 90.4 degrees is 1.5778 radians, which gives 89.9 and no dive; 91 degrees is 1.5882 radians,
  // which gives 90.5 and a dive.
  const std::vector<DiveCase> cases = {
      {"high left", false, "GoalKeeper_Jump_Left", {0, 0, -12}, "Ball", RESTING, JUMP_LEFT, "goalkeeper_clear_left_up", "Left"},
      {"high right", false, "GoalKeeper_Jump_Right", {0, 0, -12}, "Ball", RESTING, JUMP_RIGHT, "goalkeeper_clear_right_up", "Right"},
      {"low left", true, "GoalKeeper_Jump_Left", {0, 0, -12}, "Ball", RESTING, JUMP_LEFT_DOWN, "goalkeeper_clear_left_down", nullptr},
      {"low right", true, "GoalKeeper_Jump_Right", {0, 0, -12}, "Ball", RESTING, JUMP_RIGHT_DOWN, "goalkeeper_clear_right_down", nullptr},
      {"while running out", false, "GoalKeeper_Jump_Left", {1, 2, -9}, "Ball", STOLE_BALL, JUMP_LEFT, "goalkeeper_clear_left_up", "Left"},
      {"during a goal kick", true, "GoalKeeper_Jump_Right", {0, 0, -12}, "Ball", keeper_state::GOAL_KICK, JUMP_RIGHT_DOWN, "goalkeeper_clear_right_down", nullptr},
      {"speed exactly 5", false, "GoalKeeper_Jump_Left", {0, 0, -5}, "Ball", RESTING, RESTING, nullptr, nullptr},
      {"slow roll", true, "GoalKeeper_Jump_Right", {0, 0, -3}, "Ball", RESTING, RESTING, nullptr, nullptr},
      {"moving away", false, "GoalKeeper_Jump_Left", {0, 0, 12}, "Ball", RESTING, RESTING, nullptr, nullptr},
      {"across the face", false, "GoalKeeper_Jump_Left", AtAngle(90.0f, 12), "Ball", RESTING, RESTING, nullptr, nullptr},
      // The rough factor 57 puts the threshold at about 90.5 true degrees.
      {"just inward, below rough 90", false, "GoalKeeper_Jump_Right", AtAngle(90.4f, 12), "Ball", RESTING, RESTING, nullptr, nullptr},
      {"inward past rough 90", false, "GoalKeeper_Jump_Right", AtAngle(91.0f, 12), "Ball", RESTING, JUMP_RIGHT, "goalkeeper_clear_right_up", "Right"},
      {"a player, not the ball", false, "GoalKeeper_Jump_Left", {0, 0, -12}, "PlayerTeam1", RESTING, RESTING, nullptr, nullptr},
      {"untagged volume", false, "Untagged", {0, 0, -12}, "Ball", RESTING, RESTING, nullptr, nullptr},
  };
  for (const DiveCase& c : cases) {
    KeeperScene f;
    GameObject& volume = f.scene.CreateObject("Dive", c.volumeTag);
    auto& box = volume.AddComponent<BoxCollider>();
    box.isTrigger = true;
    f.keeper->state = c.before;
    f.ball->SetTag(c.otherTag);
    f.ballBody->SetVelocity(c.velocity);
    if (c.low) {
      volume.AddComponent<GoalKeeperJump_Down>().goalKeeper = f.keeper;
      // Entry is called directly, so the place and size of the box play no part in these rows.
      volume.GetComponent<GoalKeeperJump_Down>()->OnTriggerEnter(*f.ballCollider);
    } else {
      volume.AddComponent<GoalKeeperJump>().goalKeeper = f.keeper;
      volume.GetComponent<GoalKeeperJump>()->OnTriggerEnter(*f.ballCollider);
    }
    EXPECT_EQ(f.keeper->state, c.expected) << c.name;
    if (c.clip) {
      EXPECT_TRUE(f.anim->IsPlaying(c.clip)) << c.name;
    }
    std::vector<std::string> expectedLog;
    if (c.log) expectedLog.push_back(c.log);
    // The whole log is compared, so a low dive, or no dive, must write nothing, and a high one
    // exactly its one word.
    EXPECT_EQ(f.driver.log().lines, expectedLog) << c.name;
  }
}

TEST(GoalKeeperDive, BallStraightAtKeeperDivesWhateverTheHeading) {
  // Rounding may leave the cosine of a head-on ball a hair beyond -1.
  for (int yaw = 0; yaw < 360; yaw += 7) {
    // An arc cosine of a value beyond -1 is NaN, and every comparison with NaN is false, so the
    // keeper would stand still for a ball coming straight at it. Many headings are tried because
    // the rounding differs with each.
    KeeperScene f;
    f.keeperObject->transform().RotateYaw(static_cast<float>(yaw));
    GameObject& volume = f.scene.CreateObject("Dive", "GoalKeeper_Jump_Left");
    auto& jump = volume.AddComponent<GoalKeeperJump>();
    jump.goalKeeper = f.keeper;
    // The speed varies with the heading to vary the rounding too, from 7 up to about 139, so it
    // stays above the dive limit of 5 throughout.
    f.ballBody->SetVelocity(-f.keeperObject->transform().forward() * (7.0f + 0.37f * static_cast<float>(yaw)));
    jump.OnTriggerEnter(*f.ballCollider);
    EXPECT_EQ(f.keeper->state, keeper_state::JUMP_LEFT) << "yaw " << yaw;
  }
}

TEST(GoalKeeperDive, DiveSlidesThenChasesTheBallNotHome) {
  KeeperScene f;
  GameObject& volume = f.scene.CreateObject("Dive", "GoalKeeper_Jump_Left");
  auto& jump = volume.AddComponent<GoalKeeperJump>();
  jump.goalKeeper = f.keeper;
  f.ballBody->SetVelocity({0.0f, 0.0f, -15.0f});
  // The entry must come before the ball is moved below: placing it there makes it kinematic, and
  // the dive is decided by the velocity it has now.
  jump.OnTriggerEnter(*f.ballCollider);
  ASSERT_EQ(f.keeper->state, keeper_state::JUMP_LEFT);
  f.PlaceBallLocal({-8.0f, 0.11f, 5.0f});  // the rebound ends up out to the left

  f.driver.Step(1);
  EXPECT_EQ(f.capsule->direction(), GoalKeeper_Script::kCapsuleSideways);
  EXPECT_NEAR(f.KeeperPos().x, -7.0f / 60.0f, 1e-4f);

  ASSERT_TRUE(f.driver.StepUntil([&] { return f.keeper->state != keeper_state::JUMP_LEFT; }, 200));
  EXPECT_EQ(f.keeper->state, keeper_state::STOLE_BALL);
  EXPECT_EQ(f.capsule->direction(), GoalKeeper_Script::kCapsuleUpright);
  // Slid only for the first 0.45 of the 1-second clip: 27 frames at 7 units/s.
  EXPECT_NEAR(f.KeeperPos().x, -27.0f * 7.0f / 60.0f, 1e-3f);
  EXPECT_NEAR(f.KeeperPos().z, 0.0f, 1e-4f);

  // The keeper is now about 3.15 to the left of home and the ball further left still, so running
  // to the ball and running home pull apart; closing on one while leaving the other settles which
  // it does.
  const float ballBefore = Length(f.KeeperPos() - f.ball->transform().position());
  const float homeBefore = Length(f.KeeperPos() - f.keeper->initial_Position);
  f.driver.Step(30);
  EXPECT_EQ(f.keeper->state, keeper_state::STOLE_BALL);
  EXPECT_LT(Length(f.KeeperPos() - f.ball->transform().position()), ballBefore - 1.0f);
  EXPECT_GT(Length(f.KeeperPos() - f.keeper->initial_Position), homeBefore);
}

TEST(GoalKeeperDive, SlowBallNoDiveThenKeeperComesOutAndCatches) {
  KeeperScene f;
  GameObject& volume = f.scene.CreateObject("Dive", "GoalKeeper_Jump_Right");
  auto& low = volume.AddComponent<GoalKeeperJump_Down>();
  low.goalKeeper = f.keeper;
  // Just over 12 units away and moving 4/60 of a unit in the one step, the ball is still beyond
  // the 10-unit reach, so RESTING here shows that the volume alone did not set the keeper off.
  f.PlaceBall({1.0f, 0.11f, 12.0f});
  f.ballBody->SetVelocity({0.0f, 0.0f, -4.0f});
  low.OnTriggerEnter(*f.ballCollider);
  f.driver.Step(1);
  EXPECT_EQ(f.keeper->state, keeper_state::RESTING);

  f.PlaceBallLocal({1.0f, 0.11f, 8.0f});
  ASSERT_TRUE(f.driver.StepUntil([&] { return f.keeper->state == keeper_state::STOLE_BALL; }, 5));
  ASSERT_TRUE(f.driver.StepUntil([&] { return Length(f.KeeperPos() - f.ball->transform().position()) < 0.6f; }, 300));
  f.keeper->OnCollisionStay(f.BallContact());
  EXPECT_EQ(f.keeper->state, keeper_state::GET_BALL_DOWN);
  EXPECT_EQ(f.game->lastTouched(), f.keeperObject);
}

TEST(PenaltyArea, LeavingSendsEitherKeeperHomeWhateverItWasDoing) {
  for (const char* tag : {"GoalKeeper", "GoalKeeper_Oponent"}) {
    for (GoalKeeper_State before : {keeper_state::STOLE_BALL, keeper_state::JUMP_RIGHT, keeper_state::PASS_HAND,
                                    keeper_state::GOAL_KICK}) {
      KeeperScene f({0.0f, 0.0f, 0.0f}, tag);
      GameObject& areaObject = f.scene.CreateObject("Area");
      auto& area = areaObject.AddComponent<Area_Script>();
      f.keeper->state = before;
      area.OnTriggerExit(*f.capsule);
      EXPECT_EQ(f.keeper->state, keeper_state::GO_ORIGIN) << tag << " " << before;
    }
  }
  // Anything else leaving the area is ignored.
  KeeperScene f;
  // Both exits are made before the single check. No frame runs between them, so if either had sent
  // the keeper home, the state would still show it. The second uses the keeper's own capsule under
  // another tag, so the tag decides.
  GameObject& areaObject = f.scene.CreateObject("Area");
  auto& area = areaObject.AddComponent<Area_Script>();
  f.keeper->state = keeper_state::STOLE_BALL;
  area.OnTriggerExit(*f.ballCollider);
  f.keeperObject->SetTag("PlayerTeam1");
  area.OnTriggerExit(*f.capsule);
  EXPECT_EQ(f.keeper->state, keeper_state::STOLE_BALL);
}

TEST(PenaltyArea, KeeperSentHomeWalksBackRestsAndComesOutAgain) {
  KeeperScene f;
  GameObject& areaObject = f.scene.CreateObject("Area");
  auto& area = areaObject.AddComponent<Area_Script>();
  // Out at the edge of its area, chasing, facing away from home.
  f.keeperObject->transform().SetPosition({6.0f, 0.0f, 8.0f});
  f.keeper->state = keeper_state::STOLE_BALL;
  // In the world this is (6, 0.11, 28), more than 28 units from home, so the keeper is not drawn
  // out again as soon as it has rested.
  f.PlaceBallLocal({0.0f, 0.11f, 20.0f});  // the ball has run away from both
  area.OnTriggerExit(*f.capsule);
  EXPECT_EQ(f.keeper->state, keeper_state::GO_ORIGIN);

  ASSERT_TRUE(f.driver.StepUntil([&] { return f.keeper->state == keeper_state::RESTING; }, 600));
  EXPECT_LT(Length(f.KeeperPos() - f.keeper->initial_Position), 1.0f + 0.1f);
  f.driver.Step(5);
  EXPECT_EQ(f.keeper->state, keeper_state::RESTING);

  // About 7.3 units from home; the keeper rests within 1.1 of home, so the ball is at most 8.4
  // away and inside its reach of 10.
  f.PlaceBall({2.0f, 0.11f, 7.0f});
  f.driver.Step(1);
  EXPECT_EQ(f.keeper->state, keeper_state::STOLE_BALL);
}

// End to end on the physics world: balls rolled through a low dive volume in
// front of the keeper.
struct RolledBall {
  // afterDive keeps the first state seen after the dive. RESTING also stands for nothing recorded
  // yet, so a keeper that rested straight after a dive would have that overwritten by its next
  // state.
  bool dove = false;
  bool caught = false;
  GoalKeeper_State afterDive = keeper_state::RESTING;
};

RolledBall RollAtKeeper(float speed) {
  KeeperScene f;
  GameObject& volume = f.scene.CreateObject("Dive low left", "GoalKeeper_Jump_Left");
  volume.transform().SetPosition({-0.5f, 0.5f, 4.0f});
  auto& box = volume.AddComponent<BoxCollider>();
  box.isTrigger = true;
  // Centred at z 4 and 2 deep, the volume spans z 3 to 5, so the ball starting at z 9 has to roll
  // in and the entry comes from the physics step, not from a direct call.
  box.size = {3.0f, 1.0f, 2.0f};
  volume.AddComponent<GoalKeeperJump_Down>().goalKeeper = f.keeper;
  // The body must be free to move before it gets its velocity, or it would not roll.
  f.ballBody->SetKinematic(false);
  f.PlaceBall({-0.5f, 0.15f, 9.0f});
  f.ballBody->SetVelocity({0.0f, 0.0f, -speed});
  RolledBall r;
  // Up to 4 seconds of play, ending early on a catch; a catch counts only if the keeper is also
  // recorded as the last to touch the ball.
  for (int i = 0; i < 240 && !r.caught; ++i) {
    f.driver.Step(1);
    const GoalKeeper_State s = f.keeper->state;
    if (s == keeper_state::JUMP_LEFT_DOWN) r.dove = true;
    if (r.dove && s != keeper_state::JUMP_LEFT_DOWN && r.afterDive == keeper_state::RESTING) r.afterDive = s;
    if (s == keeper_state::GET_BALL_DOWN) r.caught = f.game->lastTouched() == f.keeperObject;
  }
  return r;
}

// Speeds of 4 and 14 lie on either side of the dive limit of 5. The fast roll is checked for the
// dive and the chase after it, not for a catch, which the test leaves open.
TEST(GoalKeeperLive, SlowBallIsCollectedFastBallMakesTheKeeperDive) {
  const RolledBall slow = RollAtKeeper(4.0f);
  EXPECT_FALSE(slow.dove);
  EXPECT_TRUE(slow.caught);
  const RolledBall fast = RollAtKeeper(14.0f);
  EXPECT_TRUE(fast.dove);
  EXPECT_EQ(fast.afterDive, keeper_state::STOLE_BALL);
}

}  // namespace
}  // namespace kb
