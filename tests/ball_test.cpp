// The ball: input, the carried ball and its spin, the shadow, the user's
// controlled player and the chasing opponent, and the screen buttons.
#include <gtest/gtest.h>

#include "match/Buttons.hpp"
#include "match_state_fixture.hpp"

namespace kb::statetest {
namespace {

constexpr float kTol = 1e-4f;

// The state machine is switched off: each test sets the phase by hand.
struct BallFixture : MatchFixture {
  BallFixture() {
    game->SetEnabled(false);
    // With the ball at the origin, a player's distance to it can be read straight off the
    // coordinates given to AddPlayer.
    ballObject->transform().SetPosition({0.0f, 0.0f, 0.0f});
  }
  void SetPhase(InGameState s) { game->state = s; }
};

// Returns the angle in degrees between two rotations. The dot product of unit quaternions is the
// cosine of half that angle, hence the doubling. The absolute value is needed because q and -q are
// the same rotation, and the cap at 1 keeps a rounding excess out of acos, which would give NaN.
float AngleBetween(const Quat& a, const Quat& b) {
  const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
  return 2.0f * std::acos(d) * kRadToDeg;
}

TEST(BallStart, FindsListsStateMachineAndMarker) {
  BallFixture f;
  Player_Script& u = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 5.0f});
  Player_Script& o = f.AddPlayer("OponentTeam", {0.0f, 0.0f, -5.0f});
  // The players are added after the fixture has built the ball, so a frame has to run before the
  // lists can be expected to hold them.
  f.Step(1);
  EXPECT_EQ(f.ball->players, std::vector<GameObject*>{Obj(u)});
  EXPECT_EQ(f.ball->oponents, std::vector<GameObject*>{Obj(o)});
  EXPECT_EQ(f.ball->inGame, f.game);
  EXPECT_EQ(f.ball->blobPlayerSelected, &f.marker->transform());
}

TEST(BallInput, KeysAndScreenLatchesMakeTheButtons) {
  // The first four values are inputs, the last two the buttons they must give. Space or the pass
  // latch is enough for a pass, left control or the shoot latch for a shot, and the last row
  // presses all four to show that the two buttons do not shut each other out.
  struct Row {
    bool space, ctrl, passLatch, shootLatch;
    bool pass, shoot;
  };
  const Row rows[] = {
      {false, false, false, false, false, false}, {true, false, false, false, true, false},
      {false, true, false, false, false, true},   {false, false, true, false, true, false},
      {false, false, false, true, false, true},   {true, true, true, true, true, true},
  };
  for (const Row& r : rows) {
    // Packs the inputs into decimal digits for the failure message: the row with control alone
    // pressed is traced as 100, the one with the pass latch alone as 10.
    SCOPED_TRACE(r.space * 1000 + r.ctrl * 100 + r.passLatch * 10 + r.shootLatch);
    BallFixture f;
    f.rt.input().SetKey(Key::Space, r.space);
    f.rt.input().SetKey(Key::LeftControl, r.ctrl);
    f.rt.input().SetAxis("Horizontal", -0.25f);
    f.rt.input().SetAxis("Vertical", 0.75f);
    f.ball->pressiPhonePassButton = r.passLatch;
    f.ball->pressiPhoneShootButton = r.shootLatch;
    f.Step(1);
    EXPECT_EQ(f.ball->bPassButton, r.pass);
    EXPECT_EQ(f.ball->bShootButton, r.shoot);
    EXPECT_FLOAT_EQ(f.ball->fHorizontal, -0.25f);
    EXPECT_FLOAT_EQ(f.ball->fVertical, 0.75f);
    // The latches stay set until consumed: still pressed frames later.
    f.rt.input().SetKey(Key::Space, false);
    f.rt.input().SetKey(Key::LeftControl, false);
    f.Step(5);
    // With both keys up a latch is all that can hold a button down, so the expected value changes
    // from r.pass to r.passLatch. The row with space alone must have dropped back to false.
    EXPECT_EQ(f.ball->bPassButton, r.passLatch);
    EXPECT_EQ(f.ball->bShootButton, r.shootLatch);
  }
}

TEST(BallInput, ShootHoldTimeGrowsWhileHeldAndResets) {
  BallFixture f;
  f.rt.input().SetKey(Key::LeftControl, true);
  // The hold time is a sum of frame times, so 30 held frames give 30 * dt; a single frame with the
  // key up must bring it back to zero.
  f.Step(30);
  EXPECT_NEAR(f.ball->timeShootButtonPressed, 30.0f * f.dt, 1e-4f);
  f.rt.input().SetKey(Key::LeftControl, false);
  f.Step(1);
  EXPECT_FLOAT_EQ(f.ball->timeShootButtonPressed, 0.0f);
}

struct SpinCase {
  const char* name;
  const char* ownerTag;
  float stick;
  float expectDegrees;  // per frame, for a carrier displacement of 0.05
};

class CarriedBall : public ::testing::TestWithParam<SpinCase> {};

TEST_P(CarriedBall, SitsAtTheFeetAndRollsWithTheCarrier) {
  const SpinCase& c = GetParam();
  BallFixture f;
  // The carrier faces world +x, so "in front of the feet" is an offset in x: 2 + 0.667 with z left
  // at 3. The displacement of 0.05 set below is what the roll is worked out from.
  Player_Script& carrier = f.AddPlayer(c.ownerTag, {2.0f, 0.0f, 3.0f}, MIDDLER, false, 90.0f);
  carrier.actualVelocityPlayer = {0.05f, 0.0f, 0.0f};
  f.rt.input().SetAxis("Vertical", c.stick);
  // This frame runs without an owner. Owner and rotation are set after it, so the angle measured
  // below comes from exactly one carried frame.
  f.Step(1);
  f.ball->owner = Obj(carrier);
  f.ballObject->transform().SetRotation(IdentityQuat());
  f.Step(1);
  // Owner position + forward / 1.5 + up / 5.
  EXPECT_VEC_NEAR(f.BallPos(), Vec3(2.0f + 1.0f / 1.5f, 0.2f, 3.0f), kTol);
  const Quat q = f.ballObject->transform().rotation();
  EXPECT_NEAR(AngleBetween(q, IdentityQuat()), c.expectDegrees, 1e-2f);
  if (c.expectDegrees > 0.0f) {
    // About the carrier's right vector (here world -z, the ball starting unturned).
    const Quat expected = glm::angleAxis(c.expectDegrees * kDegToRad, carrier.transform().right());
    EXPECT_LT(AngleBetween(q, expected), 1e-2f);
  } else {
    // A released stick also stops any spin the ball still had.
    f.ballBody->SetAngularVelocity({0.0f, 3.0f, 0.0f});
    f.Step(1);
    EXPECT_VEC_NEAR(f.ballBody->angularVelocity(), Vec3(0.0f), kTol);
  }
}

// For the user's carrier the stick decides whether the ball rolls but not how fast: 0.01 must give
// the same 0.5 degrees as a full push. The opponent's carrier rolls the ball with the stick
// released, because the stick belongs to the user.
INSTANTIATE_TEST_SUITE_P(Spin, CarriedBall,
                         ::testing::Values(SpinCase{"user_stick_released", "PlayerTeam1", 0.0f, 0.0f},
                                           SpinCase{"user_stick_pushed", "PlayerTeam1", 1.0f, 0.5f},
                                           SpinCase{"user_tiny_stick", "PlayerTeam1", 0.01f, 0.5f},
                                           SpinCase{"opponent_stick_released", "OponentTeam", 0.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BallShadow, FollowsTheBallFlatAtFixedHeight) {
  BallFixture f;
  // The shadow starts tilted on all three axes, so an unturned result proves that the rotation is
  // written and not just left alone. The ball's height of 3 must not show in the shadow's 0.35.
  f.shadow->transform().SetRotation(EulerDegrees({10.0f, 20.0f, 30.0f}));
  f.ballObject->transform().SetPosition({4.0f, 3.0f, -2.0f});
  f.Step(1);
  EXPECT_VEC_NEAR(f.shadow->transform().position(), Vec3(4.0f, 0.35f, -2.0f), kTol);
  EXPECT_LT(AngleBetween(f.shadow->transform().rotation(), IdentityQuat()), 1e-2f);

  // The shadow component alone lies its object flat: forward points up.
  GameObject& flat = f.scene.CreateObject("shadow graphic");
  flat.AddComponent<Sombra_Script>();
  f.Step(2);
  EXPECT_VEC_NEAR(flat.transform().forward(), Vec3(0.0f, 1.0f, 0.0f), kTol);
  // Right still pointing along +x shows that the object was turned about the x axis alone.
  EXPECT_VEC_NEAR(flat.transform().right(), Vec3(1.0f, 0.0f, 0.0f), kTol);
}

// ---------------------------------------------------------------- selection

TEST(Selection, ReselectsEveryHalfSecondAndMovesTheMarker) {
  BallFixture f;
  Player_Script& near = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 5.0f});
  Player_Script& far = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 10.0f});
  f.SetPhase(PLAYING);
  int frames = 0;
  ASSERT_TRUE(f.StepUntil(
      [&] {
        ++frames;
        return f.ball->inputPlayer != nullptr;
      },
      40));
  // 0.5 s of 1/60 s frames, strictly exceeded: the 30th or 31st frame.
  EXPECT_GE(frames - 1, 30);
  EXPECT_LE(frames - 1, 31);
  EXPECT_EQ(f.ball->inputPlayer, Obj(near));
  EXPECT_EQ(f.ball->lastCandidatePlayer, Obj(near));
  EXPECT_EQ(near.state, player_state::CONTROLLING);
  EXPECT_EQ(far.state, player_state::PREPARE_TO_KICK_OFF);
  EXPECT_VEC_NEAR(f.marker->transform().position(), Vec3(0.0f, 0.1f, 5.0f), kTol);

  // A nearer team-mate takes over only at the next re-selection.
  far.transform().SetPosition({0.0f, 0.0f, 1.0f});
  // 25 frames are about 0.42 s, short of the half second, so the old choice must hold although the
  // other player now stands 1 from the ball instead of 10. The ten frames allowed next carry the
  // wait to about 0.58 s.
  f.Step(25);
  EXPECT_EQ(f.ball->inputPlayer, Obj(near));
  ASSERT_TRUE(f.StepUntil([&] { return f.ball->inputPlayer == Obj(far); }, 10));
  EXPECT_EQ(far.state, player_state::CONTROLLING);
  EXPECT_VEC_NEAR(f.marker->transform().position(), Vec3(0.0f, 0.1f, 1.0f), kTol);

  // The marker points along the stick in world axes; a released stick leaves it.
  f.rt.input().SetAxis("Horizontal", 1.0f);
  f.Step(2);
  EXPECT_VEC_NEAR(f.marker->transform().forward(), Vec3(1.0f, 0.0f, 0.0f), kTol);
  f.rt.input().SetAxis("Horizontal", 0.0f);
  f.Step(2);
  EXPECT_VEC_NEAR(f.marker->transform().forward(), Vec3(1.0f, 0.0f, 0.0f), kTol);
}

TEST(Selection, SkipsUnselectableBreaksTiesByListOrderAndSparesActions) {
  BallFixture f;
  Player_Script& skipped = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 1.0f});
  // This player and the next both stand 3 from the ball, so the order of the list has to decide.
  // The one at distance 1 would win if it were selectable.
  Player_Script& first = f.AddPlayer("PlayerTeam1", {3.0f, 0.0f, 0.0f});
  Player_Script& second = f.AddPlayer("PlayerTeam1", {-3.0f, 0.0f, 0.0f});
  MatchFixture::SetSelectable(skipped, false);
  f.SetPhase(PLAYING);
  // 35 frames are about 0.58 s, enough for one selection to have happened.
  f.Step(35);
  EXPECT_EQ(f.ball->inputPlayer, Obj(first));
  EXPECT_EQ(skipped.state, player_state::PREPARE_TO_KICK_OFF);

  // A player in an action is not forced into CONTROLLING while it lasts.
  for (Player_State s : {player_state::PASSING, player_state::SHOOTING, player_state::PICK_BALL,
                         player_state::CHANGE_DIRECTION, player_state::TACKLE}) {
    first.state = s;
    f.Step(1);
    EXPECT_EQ(first.state, s);
  }
  // MOVE_AUTOMATIC is not among the protected actions, so one frame is enough to return the
  // selected player to CONTROLLING, with no wait for the next selection.
  first.state = player_state::MOVE_AUTOMATIC;
  f.Step(1);
  EXPECT_EQ(first.state, player_state::CONTROLLING);

  // Nobody selectable: the stick controls nobody, the marker stays put.
  const Vec3 markerAt = f.marker->transform().position();
  MatchFixture::SetSelectable(first, false);
  MatchFixture::SetSelectable(second, false);
  // The old choice may stand until the half-second timer runs out again, so the loss of control is
  // given up to 35 frames.
  ASSERT_TRUE(f.StepUntil([&] { return f.ball->inputPlayer == nullptr; }, 35));
  f.Step(5);
  EXPECT_VEC_NEAR(f.marker->transform().position(), markerAt, kTol);
  (void)second;
}

TEST(Selection, NothingIsDecidedOutsideOpenPlay) {
  BallFixture f;
  Player_Script& u = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 1.0f});
  Player_Script& o = f.AddPlayer("OponentTeam", {0.0f, 0.0f, -1.0f});
  u.state = player_state::RESTING;
  o.state = player_state::RESTING;
  f.SetPhase(THROW_IN_CHASING);
  // A full second is twice the selection interval. The timer still at 0 shows that it does not
  // even run in this phase.
  f.Step(60);
  EXPECT_EQ(f.ball->inputPlayer, nullptr);
  EXPECT_FLOAT_EQ(f.ball->timeToSelectAgain, 0.0f);
  EXPECT_EQ(u.state, player_state::RESTING);
  EXPECT_EQ(o.state, player_state::RESTING);
}

TEST(Chasing, NearestSelectableOpponentChasesWhileTheUserHasOrNobodyHasTheBall) {
  enum class Holder { Nobody, User, Opponent };
  for (Holder h : {Holder::Nobody, Holder::User, Holder::Opponent}) {
    SCOPED_TRACE(static_cast<int>(h));
    BallFixture f;
    Player_Script& u = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, -1.0f});  // carries it at about z = -0.3
    Player_Script& o1 = f.AddPlayer("OponentTeam", {0.0f, 0.0f, 3.0f});
    Player_Script& o2 = f.AddPlayer("OponentTeam", {0.0f, 0.0f, 6.0f});
    Player_Script& o3 = f.AddPlayer("OponentTeam", {0.0f, 0.0f, 1.0f});
    MatchFixture::SetSelectable(o3, false);
    // Start code runs in this frame, before states, owner and phase are set by hand, so the one
    // frame that is checked begins from exactly these values.
    f.Step(1);
    o1.state = player_state::RESTING;
    // The farther opponent starts out as the chaser so that a handover can be seen. With a loose
    // ball at the origin the distances are 3 and 6, so the nearer one takes over STOLE_BALL and
    // this one must fall back to MOVE_AUTOMATIC. The third is nearest at 1 but not selectable.
    o2.state = player_state::STOLE_BALL;
    o3.state = player_state::PASSING;
    if (h == Holder::User) f.ball->owner = Obj(u);
    if (h == Holder::Opponent) f.ball->owner = Obj(o2);
    f.SetPhase(PLAYING);
    f.Step(1);
    if (h == Holder::Opponent) {  // the carrier's side is left to its own rules
      EXPECT_EQ(o1.state, player_state::RESTING);
      EXPECT_EQ(o2.state, player_state::STOLE_BALL);
    } else {
      EXPECT_EQ(o1.state, player_state::STOLE_BALL);
      EXPECT_EQ(o2.state, player_state::MOVE_AUTOMATIC);
    }
    EXPECT_EQ(o3.state, player_state::PASSING);  // unselectable: untouched
  }
}

// ---------------------------------------------------------------- screen buttons

TEST(ScreenButtons, RaiseOnlyTheirOwnLatchAndStartClearsBoth) {
  BallFixture f;
  GameObject& ui = f.scene.CreateObject("Buttons");
  Buttons& b = ui.AddComponent<Buttons>();
  b.sphere = f.ballObject;
  // Both latches are raised before the first frame, so finding them down afterwards shows that
  // they were cleared in it.
  f.ball->pressiPhonePassButton = true;
  f.ball->pressiPhoneShootButton = true;
  f.Step(1);
  EXPECT_FALSE(f.ball->pressiPhonePassButton);
  EXPECT_FALSE(f.ball->pressiPhoneShootButton);
  b.Shoot();
  EXPECT_TRUE(f.ball->pressiPhoneShootButton);
  EXPECT_FALSE(f.ball->pressiPhonePassButton);
  // Lowered by hand, since a raised latch would otherwise stay up and hide whether Pass() also
  // touches it.
  f.ball->pressiPhoneShootButton = false;
  b.Pass();
  EXPECT_TRUE(f.ball->pressiPhonePassButton);
  EXPECT_FALSE(f.ball->pressiPhoneShootButton);
  b.Pass();  // never lowers
  EXPECT_TRUE(f.ball->pressiPhonePassButton);
  f.Step(1);
  EXPECT_TRUE(f.ball->bPassButton);

  Buttons& unwired = ui.AddComponent<Buttons>();
  unwired.Pass();  // no ball set: nothing happens
  unwired.Shoot();
}

}  // namespace
}  // namespace kb::statetest
