// Field players: start-up, possession, stamina, the user's control, passes,
// shots, tackles, kick-offs, head tracking and the GUI bars.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio.hpp"
#include "player_fixture.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb {
namespace {

using testing::AngleDiff;
using testing::PlayerFixture;
using testing::YawOf;
namespace ps = player_state;

// Default tolerance for positions, velocities and forces built up in float arithmetic. Checks on
// larger values, such as the 1500-unit kick, pass a wider one.
constexpr float kEps = 1e-4f;

// Compares axis by axis with non-fatal checks, so one call can report all three components. A
// failure is reported at these lines rather than at the caller's, so loops over cases need a
// SCOPED_TRACE or a message to tell which case broke.
void ExpectVec(const Vec3& got, const Vec3& want, float eps = kEps) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

// ---------------------------------------------------------------- start-up

TEST(PlayerStart, TakesPositionsListsClockAndClipSpeeds) {
  // The two user players are created on either side of the opponent, so the list checks below
  // depend on filtering by tag as well as on creation order.
  PlayerFixture f;
  Player_Script& user = f.AddPlayer("PlayerTeam1", {3.0f, 0.0f, -10.0f}, 0.0f, "U1");
  Player_Script& opp = f.AddPlayer("OponentTeam", {-2.0f, 0.0f, 12.0f}, 180.0f, "O1");
  Player_Script& user2 = f.AddPlayer("PlayerTeam1", {6.0f, 0.0f, -10.0f}, 0.0f, "U2");
  // Set before the first frame, because Start captures the head's rotation. A tilt of 10 degrees
  // makes the captured value differ from the identity.
  user.headTransform->SetLocalRotation(EulerDegrees({10.0f, 0.0f, 0.0f}));
  EXPECT_EQ(user.state, ps::PREPARE_TO_KICK_OFF);
  EXPECT_FALSE(PlayerFixture::AnimOf(user).isPlaying());

  // Passing false leaves the players in PREPARE_TO_KICK_OFF. The default would overwrite that
  // state with THROW_IN before Start runs.
  f.Begin(false);

  // resetPosition is the scene position. initialPosition is the same point moved 20 along z, in
  // opposite directions for the two sides: -10 + 20 = 10 for the user's player and 12 - 20 = -8
  // for the opponent.
  ExpectVec(user.resetPosition, {3.0f, 0.0f, -10.0f});
  ExpectVec(user.initialPosition, {3.0f, 0.0f, 10.0f});
  ExpectVec(opp.resetPosition, {-2.0f, 0.0f, 12.0f});
  ExpectVec(opp.initialPosition, {-2.0f, 0.0f, -8.0f});
  EXPECT_EQ(user.gameMode, f.clock);
  // The lists hold game objects in creation order and include the player itself. The size check is
  // fatal because the lines after it index into the list.
  ASSERT_EQ(user.players.size(), 2u);
  EXPECT_EQ(user.players[0], &user.gameObject());
  EXPECT_EQ(user.players[1], &user2.gameObject());
  ASSERT_EQ(opp.oponents.size(), 1u);
  EXPECT_EQ(opp.oponents[0], &opp.gameObject());

  struct ClipSpeed {
    const char* clip;
    float speed;
  };
  // These speeds set real durations: a one-second clip at 1.8 ends after about 0.56 s. The pass,
  // tackle and turn tests further down rely on them for their timing.
  const ClipSpeed speeds[] = {{"jump_backwards_bucle", 1.5f}, {"starting", 1.0f}, {"starting_ball", 1.0f},
                              {"running", 1.2f},              {"running_ball", 1.0f}, {"pass", 1.8f},
                              {"rest", 1.0f},                 {"turn", 1.3f},     {"tackle", 2.0f},
                              {"fight", 1.2f},                {"shoot", 1.0f},    {"backwards", 1.0f}};
  for (const auto& s : speeds) EXPECT_FLOAT_EQ(PlayerFixture::AnimOf(user).Speed(s.clip), s.speed) << s.clip;
  EXPECT_TRUE(PlayerFixture::AnimOf(user).IsPlaying("rest"));

  // Body × head rotation, taken before any head tracking.
  const Quat want = EulerDegrees({0.0f, 0.0f, 0.0f}) * EulerDegrees({10.0f, 0.0f, 0.0f});
  // A quaternion and its negative stand for the same rotation, so the absolute value of the dot
  // product is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(user.initialRotation, want)), 1.0f, 1e-5f);
  // One call for each of the three players, since each Start hides the banner.
  EXPECT_EQ(std::count(f.ads.calls.begin(), f.ads.calls.end(), "HideBanner"), 3);
}

TEST(PlayerStart, PrepareToKickOffFacesTheBallFlat) {
  PlayerFixture f;
  Player_Script& p = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 0.0f});
  // The ball is 10 along +x and 3 up. Yaw 0 looks along +z, so facing it means a yaw of 90, and
  // the height must not tip the player backwards.
  f.ballObject->transform().SetPosition({10.0f, 3.0f, 0.0f});
  f.Begin(false);
  EXPECT_NEAR(YawOf(p.transform()), 90.0f, 1e-3f);
  EXPECT_NEAR(p.transform().forward().y, 0.0f, 1e-6f);  // stays upright
}

// ---------------------------------------------------------------- possession

TEST(PlayerPossession, OnlyALowContactOfASelectablePlayerTakesTheBall) {
  // Two separate outcomes are tabled. A contact by a selectable player with the ball records
  // lastTouched at any tabled height, but ownership also needs the ball strictly below 0.35 in the
  // player's frame: 0.349 takes it and 0.35 does not.
  struct Case {
    const char* name;
    float ballHeight;  // in the player's frame
    bool selectable;
    bool ballTag;
    bool touched;  // lastTouched written
    bool owned;
  };
  const Case cases[] = {
      {"low", 0.2f, true, true, true, true},
      {"just below the limit", 0.349f, true, true, true, true},
      {"at the limit", 0.35f, true, true, true, false},
      {"high", 1.2f, true, true, true, false},
      {"unselectable", 0.2f, false, true, false, false},
      {"not the ball", 0.2f, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case, so that an owner or last toucher from the previous case can't
    // make this one pass.
    PlayerFixture f;
    Player_Script& p = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 0.0f});
    f.Begin();
    // Without this call the player is still unselectable after its first frame, which is what the
    // "unselectable" case relies on.
    if (c.selectable) PlayerFixture::MakeSelectable(p);
    if (!c.ballTag) f.ballObject->SetTag("Untagged");
    p.state = ps::MOVE_AUTOMATIC;
    // Start from a tilted, spinning ball, so that a reset rotation and an untouched spin can both
    // be told apart from the defaults.
    f.ballObject->transform().SetRotation(EulerDegrees({0.0f, 40.0f, 20.0f}));
    f.ballBody->SetAngularVelocity({0.0f, 3.0f, 1.0f});
    f.PlaceBallInFrameOf(p, {0.0f, c.ballHeight, 0.6f});
    f.Touch(p);
    EXPECT_EQ(f.game->lastTouched(), c.touched ? &p.gameObject() : nullptr);
    EXPECT_EQ(f.ball->owner, c.owned ? &p.gameObject() : nullptr);
    if (c.owned) {
      // |w| = 1 leaves no room for x, y and z in a unit quaternion, so this is the identity in
      // either sign.
      EXPECT_NEAR(std::abs(f.ballObject->transform().rotation().w), 1.0f, 1e-6f);  // rotation reset
    }
    // Only the rotation is reset: the spin is the ball's own.
    ExpectVec(f.ballBody->angularVelocity(), {0.0f, 3.0f, 1.0f});
    EXPECT_EQ(p.state, ps::MOVE_AUTOMATIC);  // a user's player keeps its state
  }
}

TEST(PlayerPossession, LastContactWinsAndAnOpponentStartsItsAttack) {
  PlayerFixture f;
  Player_Script& user = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 0.0f}, 0.0f, "U");
  Player_Script& opp = f.AddPlayer("OponentTeam", {0.0f, 0.0f, 1.2f}, 180.0f, "O");
  f.Begin();
  // Both must be selectable, or their contacts would be ignored and the order of touches would
  // prove nothing.
  PlayerFixture::MakeSelectable(user);
  PlayerFixture::MakeSelectable(opp);
  user.state = ps::CONTROLLING;
  opp.state = ps::STOLE_BALL;
  // Halfway between the two players and 0.2 high, so it is low enough for either of them to take.
  f.ballObject->transform().SetPosition({0.0f, 0.2f, 0.6f});

  // Same physics step, user's contact first, then the opponent's.
  f.Touch(user);
  f.Touch(opp);
  EXPECT_EQ(f.ball->owner, &opp.gameObject());
  EXPECT_EQ(f.game->lastTouched(), &opp.gameObject());
  // Taking the ball moves an opponent from STOLE_BALL to OPONENT_ATTACK, while the user's player
  // stays in CONTROLLING.
  EXPECT_EQ(opp.state, ps::OPONENT_ATTACK);
  EXPECT_EQ(user.state, ps::CONTROLLING);

  // And back again: no steal rule, whoever touches low last owns it.
  f.Touch(user);
  EXPECT_EQ(f.ball->owner, &user.gameObject());
  // Losing the ball through another player's contact does not change the opponent's state within
  // the contact report itself.
  EXPECT_EQ(opp.state, ps::OPONENT_ATTACK);
}

// A player left on the centre spot after a goal touches the ball while the
// kick-off is set up: the taker keeps it, so the kick-off can still be taken.
TEST(PlayerPossession, NobodyTakesTheBallFromTheKickOffTaker) {
  PlayerFixture f;
  Player_Script& taker = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 0.0f}, 0.0f, "T");
  Player_Script& opp = f.AddPlayer("OponentTeam", {0.0f, 0.0f, 1.2f}, 180.0f, "O");
  f.Begin();
  PlayerFixture::MakeSelectable(taker);
  PlayerFixture::MakeSelectable(opp);
  f.ballObject->transform().SetPosition({0.0f, 0.2f, 0.6f});
  taker.state = ps::KICK_OFFER;
  // Ownership is assigned directly, so the taker holds the ball without a contact report of its
  // own.
  f.ball->owner = &taker.gameObject();
  opp.state = ps::THROW_IN;  // as every player is left by a goal
  // The order of phases matters, because both use the same fixture. The refused contact comes
  // first and must leave the taker as owner, so that the second pass shows a real change of owner
  // with nothing but the match phase altered.
  for (InGameState phase : {PREPARE_TO_KICK_OFF, PLAYING}) {
    f.game->state = phase;
    f.Touch(opp);
    if (phase == PREPARE_TO_KICK_OFF) {
      EXPECT_EQ(f.ball->owner, &taker.gameObject());
      EXPECT_EQ(opp.state, ps::THROW_IN);
    } else {
      EXPECT_EQ(f.ball->owner, &opp.gameObject()) << "in open play contact takes the ball";
    }
  }
}

TEST(PlayerPossession, TacklingPlayerPushesTheBallOneUnitAhead) {
  PlayerFixture f;
  // Yaw 90 faces +x, so the one-unit push shows up on x: 0.5 + 1 = 1.5, with height and z
  // unchanged.
  Player_Script& p = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 0.0f}, 90.0f);
  f.Begin();
  PlayerFixture::MakeSelectable(p);
  p.state = ps::TACKLE;
  f.ballObject->transform().SetPosition({0.5f, 0.2f, 0.0f});
  f.Touch(p);
  ExpectVec(f.ballObject->transform().position(), {1.5f, 0.2f, 0.0f});
  EXPECT_EQ(f.ball->owner, &p.gameObject());
  // The tackle goes on after the ball is won, so its slide is not cut short by the contact.
  EXPECT_EQ(p.state, ps::TACKLE);
}

TEST(PlayerPossession, OpponentKickOffTakerKeepsItsStateOnContact) {
  PlayerFixture f;
  Player_Script& opp = f.AddPlayer("OponentTeam", {0.0f, 0.0f, -1.0f});
  f.Begin();
  PlayerFixture::MakeSelectable(opp);
  // KICK_OFFER is the exception to the rule that a contact sends an opponent to OPONENT_ATTACK.
  // The taker stands right at the ball, and losing this state would stop it from taking the
  // kick-off.
  opp.state = ps::KICK_OFFER;
  f.ball->owner = &opp.gameObject();
  f.PlaceBallInFrameOf(opp, {0.0f, 0.2f, 0.66f});
  f.Touch(opp);
  EXPECT_EQ(opp.state, ps::KICK_OFFER);
  EXPECT_EQ(f.ball->owner, &opp.gameObject());
}

// ---------------------------------------------------------------- stamina

TEST(PlayerStamina, FactorIsStaminaOver64WithinHalfAndOne) {
  // The cases cover both clamps: 48 / 64 = 0.75 passes through, 20 / 64 = 0.31 is raised to 0.5,
  // and 80 / 64 = 1.25 is cut to 1.
  const struct {
    float stamina, factor;
  } cases[] = {{64.0f, 1.0f}, {48.0f, 0.75f}, {32.0f, 0.5f}, {20.0f, 0.5f}, {1.0f, 0.5f}, {80.0f, 1.0f}};
  // No first frame is run. The factor is worked out from the stamina field on each call, so one
  // player serves all the cases.
  PlayerFixture f;
  Player_Script& p = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 0.0f});
  for (const auto& c : cases) {
    p.stamina = c.stamina;
    EXPECT_FLOAT_EQ(p.StaminaFactor(), c.factor) << c.stamina;
  }
}

TEST(PlayerStamina, EveryoneRecoversTwoPerSecondWithinOneAndSixtyFour) {
  PlayerFixture f;
  Player_Script& a = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 0.0f}, 0.0f, "A");
  Player_Script& b = f.AddPlayer("OponentTeam", {5.0f, 0.0f, 0.0f}, 0.0f, "B");
  Player_Script& c = f.AddPlayer("OponentTeam", {9.0f, 0.0f, 0.0f}, 0.0f, "C");
  f.Begin();
  for (Player_Script* p : {&a, &b, &c}) p->state = ps::THROW_IN;  // held still
  // One player in mid-range, one just under the cap and one below the floor. Over 60 frames, which
  // is one second, the first gains 2, while the second would pass 64 in its first frame (63.99 +
  // 0.033) and must stop there.
  a.stamina = 10.0f;
  b.stamina = 63.99f;
  c.stamina = -5.0f;
  f.Step(60);
  EXPECT_NEAR(a.stamina, 12.0f, 1e-3f);
  EXPECT_FLOAT_EQ(b.stamina, 64.0f);
  EXPECT_NEAR(c.stamina, 1.0f + 59.0f * 2.0f * f.dt, 1e-3f);  // floor of 1 first, then recovery
}

TEST(PlayerStamina, OnlyTheCarrierDrainsAtItsSidesRate) {
  // The drain runs in each of the frame's two GUI passes: a carrier's net
  // change per frame is (2 - 2 × side factor) × frame time.
  const struct {
    // With the factors set below, the user's carrier changes by 2 - 3 = -1 a second and ends at
    // 29, and the opponent's by 2 - 1.7 = +0.3 and ends at 30.3. Without the ball both gain the
    // full 2.
    const char* tag;
    bool carries;
    float expectedPerSecond;
  } cases[] = {
      {"PlayerTeam1", true, 2.0f - 2.0f * 1.5f},
      {"OponentTeam", true, 2.0f - 2.0f * 0.85f},
      {"PlayerTeam1", false, 2.0f},
      {"OponentTeam", false, 2.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.carries ? " carrier" : " without the ball"));
    PlayerFixture f;
    f.clock->curModePlayer = 1.5f;
    f.clock->curModeOpponent = 0.85f;
    Player_Script& p = f.AddPlayer(c.tag, {0.0f, 0.0f, 0.0f});
    f.Begin();
    p.state = ps::THROW_IN;
    // Well away from 1 and 64, so neither clamp can hide part of the change during the second that
    // is measured.
    p.stamina = 30.0f;
    if (c.carries) f.ball->owner = &p.gameObject();
    f.Step(60);
    EXPECT_NEAR(p.stamina, 30.0f + c.expectedPerSecond, 1e-3f);
  }
}

// The difficulty tables at work: a 15-second dribble slows the user's carrier
// at the hardest mode and the computer's at the easiest, and neither side's
// at the mode that favours it.
TEST(PlayerStamina, LongDribbleSlowsTheCarrierOfTheSideTheModeWorksAgainst) {
  // A carrier loses ground when its side's factor is above 1, since 2 - 2 × factor is then
  // negative. At mode 1 that holds for both sides, so both are slowed.
  const struct {
    int mode;
    const char* tag;
    bool slowed;
  } cases[] = {
      {2, "PlayerTeam1", true},  {2, "OponentTeam", false}, {0, "PlayerTeam1", false},
      {0, "OponentTeam", true},  {1, "PlayerTeam1", true},  {1, "OponentTeam", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " at mode " + std::to_string(c.mode));
    PlayerFixture f;
    // The factors are copied from the tables by hand because the GameManager is disabled in this
    // fixture.
    f.clock->curModePlayer = f.clock->modeDifficultyPlayer[static_cast<std::size_t>(c.mode)];
    f.clock->curModeOpponent = f.clock->modeDifficultyOpponent[static_cast<std::size_t>(c.mode)];
    Player_Script& p = f.AddPlayer(c.tag, {0.0f, 0.0f, 0.0f});
    f.Begin();
    p.state = ps::THROW_IN;
    f.ball->owner = &p.gameObject();
    // 15 seconds at 60 frames a second.
    f.Step(15 * 60);
    if (c.slowed) {
      // A factor under 0.95 means stamina below 60.8 out of 64. The other branch needs more than
      // 63.9, so the two outcomes can't be confused by rounding.
      EXPECT_LT(p.StaminaFactor(), 0.95f) << p.stamina;
    } else {
      EXPECT_GT(p.StaminaFactor(), 0.999f) << p.stamina;  // only this frame's drain below the cap
    }
  }
}

TEST(PlayerStamina, StaminaBarIsDrawnAboveTheCarriersHead) {
  PlayerFixture f;
  // The camera is 1 high and the head 1.7, so the bar's anchor, one unit above the head, lies
  // above the centre of the view.
  f.cameraObject->transform().SetPosition({0.0f, 1.0f, -10.0f});  // looking along +z
  Player_Script& p = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 0.0f});
  p.barStaminaTexture = std::make_shared<Texture>();
  f.Begin();
  p.state = ps::THROW_IN;
  p.stamina = 40.7f;
  f.ball->owner = &p.gameObject();
  f.Step();
  // Fatal, because the next line reads the first draw. A count of one also shows that the repaint
  // pass alone draws, although the GUI runs twice a frame.
  ASSERT_EQ(f.rt.gui().draws().size(), 1u);
  const GuiDraw& d = f.rt.gui().draws()[0];
  EXPECT_EQ(d.texture, p.barStaminaTexture.get());
  EXPECT_FLOAT_EQ(d.rect.width, 40.0f);  // 40.7 + recovery, truncated
  EXPECT_FLOAT_EQ(d.rect.height, 12.0f);
  // The expected place is worked out again from the anchor: 30 pixels left of the projected point,
  // with y flipped from the screen's upward axis to the GUI's downward one on a 720-pixel screen.
  const Vec3 pt = f.camera->WorldToScreenPoint(p.headTransform->position() + Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_NEAR(d.rect.x, pt.x - 30.0f, 1e-3f);
  EXPECT_NEAR(d.rect.y, 720.0f - pt.y, 1e-3f);
  // The head is above the camera: the bar is in the upper half of the screen (GUI y down).
  EXPECT_LT(d.rect.y, 360.0f);
  EXPECT_NEAR(d.rect.x, 640.0f - 30.0f, 1e-2f);

  // Nothing else changes here, so losing the ball alone must remove the bar.
  f.ball->owner = nullptr;
  f.Step();
  EXPECT_TRUE(f.rt.gui().draws().empty());
}

// ---------------------------------------------------------------- the user's control

struct ControlFixture : PlayerFixture {
  // One user's player under control at the origin, facing +z with an upright, unrotated camera, so
  // that stick up means +z.
  Player_Script* p = nullptr;
  ControlFixture() {
    p = &AddPlayer("PlayerTeam1", {0.0f, 0.0f, 0.0f});
    // Begin must come before the state is set, because it puts every added player in THROW_IN for
    // the first frame.
    Begin();
    MakeSelectable(*p);
    p->state = ps::CONTROLLING;
    // Needed together with CONTROLLING: a user's player that is not the ball's inputPlayer drops
    // back to MOVE_AUTOMATIC on its next step.
    ball->inputPlayer = &p->gameObject();
  }
  // The stick is read from the ball's fields. With the Sphere script disabled nothing polls the
  // input, so a value stays in force until the test changes it.
  void Stick(float h, float v) {
    ball->fHorizontal = h;
    ball->fVertical = v;
  }
  // Sets the owner without a contact, which would also write lastTouched and reset the ball's
  // rotation.
  void GiveBall() { ball->owner = &p->gameObject(); }
};

TEST(PlayerControl, NotTheInputPlayerGoesBackToPositioning) {
  ControlFixture f;
  f.ball->inputPlayer = nullptr;
  // The stick is pushed on purpose: the player has to leave control before the input can move it.
  f.Stick(1.0f, 0.0f);
  f.Step();
  EXPECT_EQ(f.p->state, ps::MOVE_AUTOMATIC);
  ExpectVec(f.p->transform().position(), {0.0f, 0.0f, 0.0f});
}

TEST(PlayerControl, CentredStickStandsWithRest) {
  ControlFixture f;
  // A left-over velocity and a running clip, so the test can see that standing still replaces the
  // clip but leaves the velocity as it was.
  f.p->actualVelocityPlayer = {0.0f, 0.0f, 0.3f};
  PlayerFixture::AnimOf(*f.p).Play("running");
  f.Stick(0.0f, 0.0f);
  f.Step(5);
  EXPECT_TRUE(PlayerFixture::AnimOf(*f.p).IsPlaying("rest"));
  ExpectVec(f.p->transform().position(), {0.0f, 0.0f, 0.0f});
  ExpectVec(f.p->actualVelocityPlayer, {0.0f, 0.0f, 0.3f});  // kept
  EXPECT_EQ(f.p->state, ps::CONTROLLING);
}

TEST(PlayerControl, FirstStepAtPaceOneThenFullPaceScaledByStaminaAndSpeed) {
  for (bool withBall : {false, true}) {
    SCOPED_TRACE(withBall ? "with the ball" : "without the ball");
    ControlFixture f;
    if (withBall) f.GiveBall();
    f.p->Speed = 1.5f;
    // 20 / 64 is below the lower limit, so the factor stays at exactly 0.5 while stamina drifts by
    // a point or two during the run.
    f.p->stamina = 20.0f;  // factor 0.5
    f.Stick(0.0f, 0.001f);  // tiny, still a full-pace run
    Animation& a = PlayerFixture::AnimOf(*f.p);
    // The slow first step is the one taken out of standing, so the test makes sure the player is
    // standing before it measures.
    ASSERT_TRUE(a.IsPlaying("rest"));

    f.Step();
    // The distance for one frame at pace 1: 1/60 × 0.5 × 1.5 = 0.0125. The next frame runs at pace
    // 5 and adds 0.0625, for 0.075 in all.
    const float unit = f.dt * 0.5f * 1.5f;
    ExpectVec(f.p->transform().position(), {0.0f, 0.0f, unit});
    EXPECT_TRUE(a.IsPlaying(withBall ? "starting_ball" : "starting"));

    f.Step();
    ExpectVec(f.p->transform().position(), {0.0f, 0.0f, unit + 5.0f * unit});
    // Despite their names, these two fields hold the displacement of a single frame: the current
    // one here and the one before it in oldVelocityPlayer.
    ExpectVec(f.p->actualVelocityPlayer, {0.0f, 0.0f, 5.0f * unit});
    ExpectVec(f.p->oldVelocityPlayer, {0.0f, 0.0f, unit});

    f.Step(60);  // the starting clip is over
    EXPECT_TRUE(a.IsPlaying(withBall ? "running_ball" : "running"));
  }
}

TEST(PlayerControl, StickSteersRelativeToTheCamera) {
  ControlFixture f;
  f.cameraObject->transform().SetRotation(EulerDegrees({30.0f, 90.0f, 0.0f}));  // looking along +x, tilted down
  f.Stick(0.0f, 1.0f);
  // Two steps, so that both the starting pace and the full pace are taken along the camera's
  // heading.
  f.Step(2);
  EXPECT_NEAR(YawOf(f.p->transform()), 90.0f, 1e-3f);
  EXPECT_GT(f.p->transform().position().x, 0.0f);
  // The camera's downward tilt must be flattened out of its forward axis, or stick up would drive
  // the player into the ground.
  EXPECT_NEAR(f.p->transform().position().y, 0.0f, 1e-6f);
  f.Stick(-1.0f, 0.0f);  // camera's left is world +z
  f.Step();
  EXPECT_NEAR(YawOf(f.p->transform()), 0.0f, 1e-3f);
}

TEST(PlayerControl, ReversingWithTheBallTurnsAroundAndKicksItTheNewWay) {
  ControlFixture f;
  f.GiveBall();
  CapsuleCollider* capsule = f.p->GetComponent<CapsuleCollider>();
  f.Stick(0.0f, 1.0f);
  // The run must come first: a reversal is judged against the movement of the previous steps, and
  // a player that has not moved has nothing to reverse.
  f.Step(3);  // running along +z
  f.Stick(0.0f, -1.0f);
  f.Step();

  EXPECT_EQ(f.p->state, ps::CHANGE_DIRECTION);
  EXPECT_TRUE(PlayerFixture::AnimOf(*f.p).IsPlaying("turn"));
  EXPECT_NEAR(YawOf(f.p->transform()), 0.0f, 1e-3f);  // faces back the way it ran
  EXPECT_EQ(f.ball->owner, nullptr);
  EXPECT_FALSE(capsule->enabled());
  // Read straight after the step that made the kick, while the force is still waiting for physics
  // to apply it. The tolerance is wider to suit a value of 1500.
  ExpectVec(f.ballBody->pendingForce(), {0.0f, 0.0f, -1500.0f}, 1e-2f);

  // Turning: nothing moves, the ball is ignored, the stick is ignored.
  const Vec3 at = f.p->transform().position();
  // Ten frames are about 0.17 s, well inside the turn's 0.77 s, so the state must still hold
  // although the stick is still pulled back.
  f.Step(10);
  EXPECT_EQ(f.p->state, ps::CHANGE_DIRECTION);
  ExpectVec(f.p->transform().position(), at);

  // The end of the clip ends the turn. In that same step the collider comes back, the player faces
  // the new way and control returns.
  ASSERT_TRUE(f.driver.StepUntil([&] { return f.p->state == ps::CONTROLLING; }, 120));
  EXPECT_TRUE(capsule->enabled());
  EXPECT_NEAR(YawOf(f.p->transform()), 180.0f, 1e-3f);
  EXPECT_TRUE(PlayerFixture::AnimOf(*f.p).IsPlaying("rest"));
  // "turn" lasts 1 s at speed 1.3.
  EXPECT_NEAR(f.rt.time().time, (1.0f + 3 + 1) * f.dt + 1.0f / 1.3f, 2.0f * f.dt);
}

TEST(PlayerControl, ReversingWithoutTheBallOnlyTurns) {
  ControlFixture f;
  f.Stick(0.0f, 1.0f);
  f.Step(3);
  f.Stick(0.0f, -1.0f);
  f.Step();
  // Without the ball there is no turning state. The player faces the other way within the same
  // step and keeps running, with its collider on and no kick.
  EXPECT_EQ(f.p->state, ps::CONTROLLING);
  EXPECT_NEAR(YawOf(f.p->transform()), 180.0f, 1e-3f);
  EXPECT_TRUE(f.p->GetComponent<CapsuleCollider>()->enabled());
  ExpectVec(f.ballBody->pendingForce(), {0.0f, 0.0f, 0.0f});
}

TEST(PlayerControl, SideStepIsNotATurnAround) {
  ControlFixture f;
  f.GiveBall();
  f.Stick(0.0f, 1.0f);
  f.Step(3);
  f.Stick(1.0f, 0.0f);  // 90 degrees: dot product 0
  f.Step();
  // The turn-around needs a dot product below zero, so an exact right angle must not trigger it.
  EXPECT_EQ(f.p->state, ps::CONTROLLING);
  EXPECT_EQ(f.ball->owner, &f.p->gameObject());
}

TEST(PlayerControl, MoreThanARightAngleWithTheBallIsATurnAround) {
  ControlFixture f;
  f.GiveBall();
  f.Stick(0.0f, 1.0f);
  f.Step(3);
  // Against a run along +z, the normalised stick gives a dot product of -0.18 / 1.016 = -0.177,
  // just past the right angle.
  f.Stick(1.0f, -0.18f);  // about 100 degrees from the run
  f.Step();
  EXPECT_EQ(f.p->state, ps::CHANGE_DIRECTION);
  EXPECT_EQ(f.ball->owner, nullptr);
}

TEST(PlayerControl, TurnAroundWithTheTackleButtonLatchedKeepsTheCollider) {
  // Reversing drops the ball, so a latched pass button tackles in the same step.
  ControlFixture f;
  f.GiveBall();
  f.Stick(0.0f, 1.0f);
  f.Step(3);
  f.Stick(0.0f, -1.0f);
  // Set in the same step as the reversal, so the turn-around and the tackle both apply within one
  // update and the tackle's state is the one that stays.
  f.ball->bPassButton = true;
  f.Step();
  EXPECT_EQ(f.p->state, ps::TACKLE);
  f.ball->bPassButton = false;
  // One more step, because the collider is required to be on once the tackle is under way.
  // Otherwise the player would slide without one.
  f.Step();
  EXPECT_TRUE(f.p->GetComponent<CapsuleCollider>()->enabled());
}

TEST(PlayerControl, TurnAroundCutShortStillGivesTheColliderBack) {
  ControlFixture f;
  f.GiveBall();
  f.Stick(0.0f, 1.0f);
  f.Step(3);
  f.Stick(0.0f, -1.0f);
  f.Step();
  ASSERT_EQ(f.p->state, ps::CHANGE_DIRECTION);
  // Written from outside, as another script would do it, so the end of the turn clip is not what
  // restores the collider. The next step in any other state has to.
  f.p->state = ps::RESTING;  // a restart interrupts the turn
  f.Step();
  EXPECT_TRUE(f.p->GetComponent<CapsuleCollider>()->enabled());
}

TEST(PlayerControl, ButtonsPassShootAndTackle) {
  // An action clears the latch of the button it used and leaves the other one set. When both
  // buttons are down, the shot is taken and both latches are cleared. Shooting without the ball
  // uses nothing, so both stay set.
  struct Case {
    const char* name;
    bool owns, pass, shoot;
    Player_State state;
    const char* clip;
    bool selectWindow;  // 2 s unselectable window opened
    bool passLatch, shootLatch;  // latches left set
  };
  const Case cases[] = {
      {"pass with the ball", true, true, false, ps::PASSING, "pass", true, false, true},
      {"shoot with the ball", true, false, true, ps::SHOOTING, "shoot", true, true, false},
      {"both: the shot wins", true, true, true, ps::SHOOTING, "shoot", true, false, false},
      {"pass without the ball tackles", false, true, false, ps::TACKLE, "tackle", false, false, true},
      {"shoot without the ball does nothing", false, false, true, ps::CONTROLLING, "rest", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlFixture f;
    if (c.owns) f.GiveBall();
    f.ball->bPassButton = c.pass;
    f.ball->bShootButton = c.shoot;
    // Both latches are set in every case, whichever button is down, so a cleared latch can only
    // come from the action taken.
    f.ball->pressiPhonePassButton = true;
    f.ball->pressiPhoneShootButton = true;
    f.Step();
    EXPECT_EQ(f.p->state, c.state);
    EXPECT_TRUE(PlayerFixture::AnimOf(*f.p).IsPlaying(c.clip));
    EXPECT_EQ(f.p->temporallyUnselectable, c.selectWindow);
    if (c.selectWindow) {
      // The window is opened at 2 s and counted down once within the same frame, hence one frame
      // less. Tackling does not open it.
      EXPECT_NEAR(f.p->timeToBeSelectable, 2.0f - f.dt, 1e-5f);
    }
    EXPECT_EQ(f.ball->pressiPhonePassButton, c.passLatch);
    EXPECT_EQ(f.ball->pressiPhoneShootButton, c.shootLatch);
  }
}

TEST(PlayerControl, AnOpponentInControllingStandsStill) {
  PlayerFixture f;
  Player_Script& opp = f.AddPlayer("OponentTeam", {0.0f, 0.0f, 0.0f});
  f.Begin();
  opp.state = ps::CONTROLLING;
  // A user's player would drop to MOVE_AUTOMATIC with no inputPlayer, but an opponent stays in
  // this state and ignores both stick and button.
  f.ball->inputPlayer = nullptr;
  f.ball->fVertical = 1.0f;
  f.ball->bPassButton = true;
  f.Step(3);
  EXPECT_EQ(opp.state, ps::CONTROLLING);
  ExpectVec(opp.transform().position(), {0.0f, 0.0f, 0.0f});
}

// ---------------------------------------------------------------- tackle

TEST(PlayerTackle, SlidesTenUnitsPerSecondFallingToZeroThenRests) {
  ControlFixture f;
  f.p->stamina = 10.0f;  // no stamina factor on a slide
  f.p->Speed = 3.0f;     // nor a Speed one
  f.ball->bPassButton = true;
  f.Step();
  ASSERT_EQ(f.p->state, ps::TACKLE);
  // Released after the tackle has begun, so the slide is driven by the clip and not by a button
  // held down.
  f.ball->bPassButton = false;
  f.Step();
  // The clip advanced one frame (speed 2) after the tackle began.
  ExpectVec(f.p->transform().position(), {0.0f, 0.0f, 10.0f * f.dt * (1.0f - 2.0f * f.dt)});

  ASSERT_TRUE(f.driver.StepUntil([&] { return f.p->state != ps::TACKLE; }, 120));
  EXPECT_EQ(f.p->state, ps::MOVE_AUTOMATIC);
  // About the area under 10·(1 − t/0.5) over the half-second clip: 2.5 units.
  EXPECT_NEAR(f.p->transform().position().z, 2.5f, 0.15f);
  EXPECT_NEAR(f.p->transform().position().x, 0.0f, 1e-5f);
}

// ---------------------------------------------------------------- passes

struct PassFixture : PlayerFixture {
  // A passer at the origin and mates placed in its own frame, so a case reads as "x to the side, z
  // ahead" whatever the passer's yaw. Begin holds everyone in THROW_IN, which keeps the mates
  // where they were put while the pass plays out.
  Player_Script* passer = nullptr;
  std::vector<Player_Script*> mates;
  PassFixture(const std::string& tag, float passerYaw, const std::vector<Vec3>& matesLocal, std::uint64_t seed = 1)
      : PlayerFixture(seed) {
    passer = &AddPlayer(tag, {0.0f, 0.0f, 0.0f}, passerYaw, "Passer");
    // The passer already has its position and yaw here, which TransformPoint needs to turn the
    // local points into world ones.
    for (std::size_t i = 0; i < matesLocal.size(); ++i)
      mates.push_back(&AddPlayer(tag, passer->transform().TransformPoint(matesLocal[i]), 0.0f,
                                 "Mate" + std::to_string(i)));
    Begin();
  }
  // Starts the pass animation as a pass input would and runs to the release.
  bool PassAndRelease() {
    ball->owner = &passer->gameObject();
    // State and clip are set together because the release is timed by the progress of the "pass"
    // clip. The ball losing its owner marks the release, and false is returned if that has not
    // happened within 60 frames.
    passer->state = ps::PASSING;
    AnimOf(*passer).Play("pass");
    return driver.StepUntil([&] { return ball->owner == nullptr; }, 60);
  }
};

TEST(PlayerPass, UsersReceiverLaneIsFiveWideAndFifteenLong) {
  const struct {
    const char* name;
    Vec3 mate;  // in the passer's frame
    bool chosen;
  } cases[] = {
      {"straight ahead", {0.0f, 0.0f, 10.0f}, true},
      {"inside the lane edge", {4.9f, 0.0f, 10.0f}, true},
      {"on the lane edge", {5.0f, 0.0f, 10.0f}, false},
      {"left edge inside", {-4.9f, 0.0f, 3.0f}, true},
      {"just short of 15", {0.0f, 0.0f, 14.9f}, true},
      {"at 15", {0.0f, 0.0f, 15.0f}, false},
      {"40 ahead", {0.0f, 0.0f, 40.0f}, false},
      {"within 15 but wide", {6.0f, 0.0f, 8.0f}, false},
      {"behind", {0.0f, 0.0f, -3.0f}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PassFixture f("PlayerTeam1", 0.0f, {c.mate});  // unrotated: the edges are exact
    // The passer holds the stick at first, so a change of inputPlayer shows that a receiver was
    // found.
    f.ball->inputPlayer = &f.passer->gameObject();
    ASSERT_TRUE(f.PassAndRelease());
    Player_Script& mate = *f.mates[0];
    if (c.chosen) {
      EXPECT_EQ(f.ball->inputPlayer, &mate.gameObject());
    } else {
      EXPECT_EQ(f.ball->inputPlayer, &f.passer->gameObject());
      // With nobody in the lane the ball goes flat along the facing at 20, and the passer keeps
      // the stick.
      ExpectVec(f.ballBody->velocity(), f.passer->transform().forward() * 20.0f);
    }
  }
}

// The longer distances use the opponent's side, because the user's lane ends short of 15 and would
// not find a mate at 20 or 40.
TEST(PlayerPass, PowerIsDistanceTimesOnePointFourWithinFifteenToForty) {
  const struct {
    const char* tag;
    float distance;
    float power;
  } cases[] = {
      {"PlayerTeam1", 10.0f, 15.0f},  // 14 → minimum
      {"PlayerTeam1", 12.5f, 17.5f},
      {"OponentTeam", 20.0f, 28.0f},
      {"OponentTeam", 40.0f, 40.0f},  // 56 → maximum
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.distance));
    // (0.28, 0.96) has length 1, so the mate stands at exactly the listed distance and off the
    // axis. That also shows that the ball is aimed at the mate and not along the facing.
    PassFixture f(c.tag, 0.0f, {{c.distance * 0.28f, 0.0f, c.distance * 0.96f}});
    ASSERT_TRUE(f.PassAndRelease());
    // The power goes along the ground, and a fifth of it is added as lift: 20 × 1.4 = 28 forward
    // and 5.6 up.
    ExpectVec(f.ballBody->velocity(), {0.28f * c.power, c.power / 5.0f, 0.96f * c.power});
  }
}

TEST(PlayerPass, UserPicksTheMateMostInLineOpponentTheNearestPlusOffset) {
  // Mate 0: (3, 0, 5), |p| 5.83. Mate 1: (1, 0, 12), |p| 12.04.
  const std::vector<Vec3> mates = {{3.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 12.0f}};
  {
    PassFixture f("PlayerTeam1", 0.0f, mates);
    ASSERT_TRUE(f.PassAndRelease());
    EXPECT_EQ(f.ball->inputPlayer, &f.mates[1]->gameObject());  // |x| 1 beats |x| 3
  }
  {
    PassFixture f("OponentTeam", 0.0f, mates);
    GameObject* controlled = &f.mates[0]->gameObject();
    f.ball->inputPlayer = controlled;
    ASSERT_TRUE(f.PassAndRelease());
    // 5.83 + 3 = 8.83 beats 12.04 + 1; an opponent's pass leaves the stick alone.
    const Vec3 u = SafeNormalize(Vec3(3.0f, 0.0f, 5.0f));
    // 5.83 × 1.4 = 8.2 is below the minimum, so the power is 15 and the lift 15 / 5 = 3.
    ExpectVec(f.ballBody->velocity(), {u.x * 15.0f, 3.0f, u.z * 15.0f});
    EXPECT_EQ(f.ball->inputPlayer, controlled);
  }
}

TEST(PlayerPass, OpponentLaneIsFifteenWideWithNoLengthLimit) {
  const struct {
    Vec3 mate;
    bool chosen;
  } cases[] = {
      {{14.9f, 0.0f, 1.0f}, true}, {{-14.9f, 0.0f, 1.0f}, true}, {{15.1f, 0.0f, 1.0f}, false},
      {{0.0f, 0.0f, 60.0f}, true},
      {{0.0f, 0.0f, -1.0f}, false},
  };
  for (const auto& c : cases) {
    // The passer faces -z, so the lane has to turn with the player to give these results.
    PassFixture f("OponentTeam", 180.0f, {c.mate});
    ASSERT_TRUE(f.PassAndRelease());
    const Vec3 straight = f.passer->transform().forward() * 20.0f;
    // A straight ball has no lift, while a pass to a mate rises at 3 or more, so the two can't be
    // mistaken for each other even when the mate stands dead ahead.
    const bool wentStraight = Length(f.ballBody->velocity() - straight) < 1e-3f;
    EXPECT_EQ(wentStraight, !c.chosen) << c.mate.x << "," << c.mate.z;
  }
}

TEST(PlayerPass, ReleasesOnceAfterThirtyPercentAndEndsInPositioning) {
  PassFixture f("PlayerTeam1", 0.0f, {{0.0f, 0.0f, 10.0f}});
  Animation& a = PlayerFixture::AnimOf(*f.passer);
  ASSERT_TRUE(f.PassAndRelease());
  // Read in the step of the release: above 0.3 then, at most 0.3 a frame earlier.
  const float perFrame = f.dt * 1.8f;
  EXPECT_GT(a.NormalizedTime("pass") - perFrame, 0.3f);
  EXPECT_LE(a.NormalizedTime("pass") - 2.0f * perFrame, 0.3f + 1e-6f);
  EXPECT_EQ(f.passer->state, ps::PASSING);

  // The ball has gravity switched off, so from rest any speed seen after these five frames would
  // have to come from another kick.
  f.ballBody->SetVelocity(Vec3(0.0f));
  f.ball->owner = nullptr;
  f.Step(5);
  ExpectVec(f.ballBody->velocity(), Vec3(0.0f));  // no second release

  ASSERT_TRUE(f.driver.StepUntil([&] { return f.passer->state != ps::PASSING; }, 120));
  EXPECT_EQ(f.passer->state, ps::MOVE_AUTOMATIC);
}

TEST(PlayerPass, PassWithoutTheBallReleasesNothing) {
  PassFixture f("PlayerTeam1", 0.0f, {{0.0f, 0.0f, 10.0f}});
  GameObject* other = &f.mates[0]->gameObject();
  f.ball->owner = other;
  f.passer->state = ps::PASSING;
  PlayerFixture::AnimOf(*f.passer).Play("pass");
  // 40 frames are 0.67 s, longer than the 0.56 s clip, so both the release point and the end of
  // the pass have gone by.
  f.Step(40);
  EXPECT_EQ(f.ball->owner, other);
  ExpectVec(f.ballBody->velocity(), Vec3(0.0f));
  EXPECT_EQ(f.passer->state, ps::MOVE_AUTOMATIC);
}

TEST(PlayerPass, CompletedUserPassHandsTheStickToTheReceiver) {
  // From a button press in control to the receiver taking over.
  PassFixture f("PlayerTeam1", 0.0f, {{0.0f, 0.0f, 8.0f}});
  Player_Script& receiver = *f.mates[0];
  PlayerFixture::MakeSelectable(*f.passer);
  f.passer->state = ps::CONTROLLING;
  f.ball->inputPlayer = &f.passer->gameObject();
  f.ball->owner = &f.passer->gameObject();
  f.ball->bPassButton = true;
  // This step turns the button into a pass. The earlier tests set PASSING by hand, so here the
  // whole path from control is covered.
  f.Step();
  ASSERT_EQ(f.passer->state, ps::PASSING);
  f.ball->bPassButton = false;
  ASSERT_TRUE(f.driver.StepUntil([&] { return f.ball->owner == nullptr; }, 60));
  EXPECT_EQ(f.ball->inputPlayer, &receiver.gameObject());
  // The passer cannot take the ball back for 2 s.
  EXPECT_TRUE(f.passer->temporallyUnselectable);
  // Low and right in front, where a selectable player would take it, so the refusal comes from the
  // 2 s window alone.
  f.PlaceBallInFrameOf(*f.passer, {0.0f, 0.2f, 0.5f});
  f.Touch(*f.passer);
  EXPECT_EQ(f.ball->owner, nullptr);
}

// ---------------------------------------------------------------- shots

TEST(PlayerShot, UsersShotGoesStraightAlongTheFacingAtThirty) {
  PlayerFixture f;
  Player_Script& p = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 0.0f}, 90.0f);
  f.Begin();
  // A non-zero value, so that the reset to 0 at the user's release can be seen.
  p.barPosition = 40;
  f.ball->owner = &p.gameObject();
  p.state = ps::SHOOTING;
  PlayerFixture::AnimOf(p).Play("shoot");
  ASSERT_TRUE(f.driver.StepUntil([&] { return f.ball->owner == nullptr; }, 60));
  EXPECT_EQ(p.state, ps::MOVE_AUTOMATIC);  // at the release, not at the clip's end
  // The shot leaves after a fifth of the clip. The clip runs at speed 1, so one frame of progress
  // is simply dt, and it is taken off as in the pass test.
  EXPECT_GT(PlayerFixture::AnimOf(p).NormalizedTime("shoot") - f.dt, 0.2f);
  ExpectVec(f.ballBody->velocity(), {30.0f, 5.0f, 0.0f});
  EXPECT_EQ(p.barPosition, 0);
}

TEST(PlayerShot, OpponentsShotLiftsBetweenFourAndTen) {
  // Both start outside the possible range, so the first shot replaces them.
  float lo = 100.0f, hi = -100.0f;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    // The seed is what makes the lift differ between runs. With the same seed each time the spread
    // checked at the end would be zero.
    PlayerFixture f(seed);
    Player_Script& p = f.AddPlayer("OponentTeam", {0.0f, 0.0f, 0.0f}, 180.0f);
    f.Begin();
    p.barPosition = 40;
    f.ball->owner = &p.gameObject();
    p.state = ps::SHOOTING;
    PlayerFixture::AnimOf(p).Play("shoot");
    ASSERT_TRUE(f.driver.StepUntil([&] { return f.ball->owner == nullptr; }, 60));
    const Vec3 v = f.ballBody->velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.z, -30.0f, 1e-4f);
    EXPECT_GE(v.y, 4.0f);
    EXPECT_LE(v.y, 10.0f);
    // The shot bar belongs to the user's side, so an opponent's release leaves it alone.
    EXPECT_EQ(p.barPosition, 40);
    lo = std::min(lo, v.y);
    hi = std::max(hi, v.y);
  }
  EXPECT_GT(hi - lo, 1.0f);  // really drawn
}

TEST(PlayerShot, ShootClipEndingWithoutTheBallStillEndsTheState) {
  PlayerFixture f;
  Player_Script& p = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 0.0f});
  f.Begin();
  p.state = ps::SHOOTING;
  PlayerFixture::AnimOf(p).Play("shoot");
  // With no ball there is no release to end the state, so the end of the clip has to do it, or the
  // player would stay in SHOOTING.
  ASSERT_TRUE(f.driver.StepUntil([&] { return p.state != ps::SHOOTING; }, 120));
  EXPECT_EQ(p.state, ps::MOVE_AUTOMATIC);
  EXPECT_FALSE(PlayerFixture::AnimOf(p).IsPlaying("shoot"));
}

// ---------------------------------------------------------------- kick-off

TEST(PlayerKickOff, UsersTakerWaitsForThePassInputOpponentsDoesNot) {
  PlayerFixture f;
  // Facing -z from z = 1, the taker has its mate 5 units straight ahead, inside the user's lane,
  // so the kick-off pass finds a receiver.
  Player_Script& user = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 1.0f}, 180.0f, "User taker");
  Player_Script& mate = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, -4.0f}, 0.0f, "User mate");
  f.Begin();
  mate.state = ps::THROW_IN;
  f.game->state = PREPARE_TO_KICK_OFF;
  user.state = ps::KICK_OFFER;
  f.ball->owner = &user.gameObject();
  // Two seconds without input: neither the taker nor the match phase may move on by itself.
  f.Step(120);
  EXPECT_EQ(user.state, ps::KICK_OFFER);
  EXPECT_EQ(f.game->state, PREPARE_TO_KICK_OFF);

  f.ball->bPassButton = true;
  f.ball->pressiPhonePassButton = true;
  f.Step();
  EXPECT_EQ(user.state, ps::PASSING);
  // The taker moves the whole match into open play in the same step as it starts its pass, which
  // also ends the protection of its ball against contacts.
  EXPECT_EQ(f.game->state, PLAYING);
  EXPECT_TRUE(PlayerFixture::AnimOf(user).IsPlaying("pass"));
  EXPECT_NEAR(user.timeToBeSelectable, 2.0f - f.dt, 1e-5f);
  EXPECT_TRUE(f.ball->pressiPhonePassButton);  // the kick-off does not consume the latch
  f.ball->bPassButton = false;
  ASSERT_TRUE(f.driver.StepUntil([&] { return f.ball->owner == nullptr; }, 60));
  EXPECT_EQ(f.ball->inputPlayer, &mate.gameObject());

  // A second fixture, because the first match is already in PLAYING. No button is set here, and a
  // single step is enough for the opponent.
  PlayerFixture g;
  Player_Script& opp = g.AddPlayer("OponentTeam", {0.0f, 0.0f, -1.0f}, 0.0f, "Opponent taker");
  g.Begin();
  g.game->state = PREPARE_TO_KICK_OFF;
  opp.state = ps::KICK_OFFER;
  g.ball->owner = &opp.gameObject();
  g.Step();
  EXPECT_EQ(opp.state, ps::PASSING);
  EXPECT_EQ(g.game->state, PLAYING);
  EXPECT_TRUE(opp.temporallyUnselectable);
}

// ---------------------------------------------------------------- sounds

TEST(PlayerSound, KickOffWhistlesAndEveryReleaseHitsTheBall) {
  PlayerFixture f;
  GameObject& soundObject = f.scene.CreateObject("Sound");
  GameSoundManager& sound = soundObject.AddComponent<GameSoundManager>();
  AudioSource& whistle = soundObject.AddComponent<AudioSource>();
  AudioSource& kick = soundObject.AddComponent<AudioSource>();
  auto clip = std::make_shared<AudioClip>();
  // Silent samples will do, since the test counts calls to play and listens to nothing.
  clip->samples.assign(4410, 0);
  whistle.clip = clip;
  kick.clip = clip;
  sound.whistleSound = &whistle;
  sound.ballKickSound = &kick;
  // Players get at the sounds through this lookup, so it must return this manager before any count
  // means something.
  ASSERT_EQ(GameSoundManager::instance(f.rt), &sound);

  Player_Script& opp = f.AddPlayer("OponentTeam", {0.0f, 0.0f, -1.0f});
  f.Begin();
  opp.state = ps::KICK_OFFER;
  f.ball->owner = &opp.gameObject();
  f.Step();
  // The whistle belongs to the step that starts the kick-off. The kick is heard later, when the
  // ball actually leaves the foot.
  EXPECT_EQ(whistle.playCount(), 1);
  EXPECT_EQ(kick.playCount(), 0);
  ASSERT_TRUE(f.driver.StepUntil([&] { return f.ball->owner == nullptr; }, 60));
  EXPECT_EQ(kick.playCount(), 1);

  f.ball->owner = &opp.gameObject();
  opp.state = ps::SHOOTING;
  PlayerFixture::AnimOf(opp).Play("shoot");
  ASSERT_TRUE(f.driver.StepUntil([&] { return f.ball->owner == nullptr; }, 60));
  // The counts run on through the test: the pass made the first kick sound, the shot the second,
  // and the whistle is not blown again.
  EXPECT_EQ(kick.playCount(), 2);
  EXPECT_EQ(whistle.playCount(), 1);
}

// ---------------------------------------------------------------- head and shot bar

TEST(PlayerHead, HeadTurnsToABallInFrontAndKeepsItsPoseForOneBehind) {
  PlayerFixture f;
  f.rt.SetFramesDrawn(true);  // the head turns only where someone sees it
  Player_Script& p = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 0.0f});
  f.Begin();
  p.state = ps::THROW_IN;
  // Seen from the head at a height of 1.7, the ball is 5 to the side, 5 ahead and 1.5 down, which
  // gives a yaw of 45 and a small downward pitch.
  f.ballObject->transform().SetPosition({5.0f, 0.2f, 5.0f});
  f.Step();
  const Vec3 e = p.headTransform->eulerAngles();
  // Euler angles are read back in the range 0 to 360, so the fixed roll of -90 appears as 270.
  EXPECT_NEAR(e.z, 270.0f, 1e-2f);  // -90
  EXPECT_NEAR(e.y, 45.0f, 0.5f);    // towards the ball
  EXPECT_GT(e.x, 0.0f);             // looking down to it

  const Quat before = p.headTransform->localRotation();
  // Directly behind the player. The local rotation must stay what it was, so the head neither
  // follows the ball nor springs back.
  f.ballObject->transform().SetPosition({0.0f, 0.2f, -5.0f});
  f.Step();
  EXPECT_NEAR(std::abs(glm::dot(p.headTransform->localRotation(), before)), 1.0f, 1e-6f);
}

TEST(PlayerShotBar, GrowsWithTheShootHoldOnlyForTheControlledPlayer) {
  PlayerFixture f;
  f.cameraObject->transform().SetPosition({0.0f, 1.0f, -10.0f});
  Player_Script& p = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, 0.0f});
  p.barTexture = std::make_shared<Texture>();
  f.Begin();
  p.state = ps::THROW_IN;
  // Control is enough for this bar. Nobody owns the ball, so the stamina bar stays out of the list
  // of draws.
  f.ball->inputPlayer = &p.gameObject();

  // The layout pass sets the width, so the repaint draws this frame's hold.
  const struct {
    float held;
    float drawnWidth;
    // The width grows with the hold up to 63 and stays there: 0.6 s and 2 s give the same bar.
    // barPosition keeps the same number for use after the frame.
    int barAfter;
  } steps[] = {{0.3f, 38.0f, 38}, {0.4f, 51.0f, 51}, {0.6f, 63.0f, 63}, {2.0f, 63.0f, 63}};
  for (const auto& s : steps) {
    f.ball->timeShootButtonPressed = s.held;
    f.Step();
    ASSERT_EQ(f.rt.gui().draws().size(), 1u) << s.held;
    const GuiDraw& d = f.rt.gui().draws()[0];
    EXPECT_EQ(d.texture, p.barTexture.get());
    EXPECT_FLOAT_EQ(d.rect.width, s.drawnWidth);
    EXPECT_FLOAT_EQ(d.rect.height, 10.0f);
    // Anchored 0.8 above the head, a little lower than the stamina bar's 1.0, so the two don't
    // share a position.
    const Vec3 pt = f.camera->WorldToScreenPoint(p.headTransform->position() + Vec3(0.0f, 0.8f, 0.0f));
    EXPECT_NEAR(d.rect.y, 720.0f - pt.y, 1e-3f);
    EXPECT_EQ(p.barPosition, s.barAfter);
  }
  // The hold is still 2 s here, so the loss of control alone removes the bar. The last part checks
  // the opposite: control is back, but with no hold.
  f.ball->inputPlayer = nullptr;
  f.Step();
  EXPECT_TRUE(f.rt.gui().draws().empty());
  f.ball->inputPlayer = &p.gameObject();
  f.ball->timeShootButtonPressed = 0.0f;
  f.Step();
  EXPECT_TRUE(f.rt.gui().draws().empty());
}

}  // namespace
}  // namespace kb
