// The match state machine: kick-offs, the hold-off gate, throw-ins, corners,
// goal kicks, goals, the halves, and the restarts nobody would otherwise take.
#include <gtest/gtest.h>

#include "match_state_fixture.hpp"
#include "platform/audio.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb::statetest {
namespace {

// Default tolerance for positions and unit directions. Checks on a single small step use a tighter
// bound, such as 1e-4 for a 0.1 pan, and checks on large forces use a looser one.
constexpr float kTol = 1e-3f;

// Two players a side with their kick-off roles, plus both keepers.
struct Teams {
  Player_Script* u1;  // user's kick-off taker
  Player_Script* u2;  // user's first receiver
  Player_Script* o1;  // opponent's kick-off taker
  Player_Script* o2;  // opponent's first receiver
  GoalKeeper_Script* keeper;
  GoalKeeper_Script* keeperOpp;
};

// Creation order matters: MatchStart compares the match's player lists element by element, so u1
// must be added before u2 and o1 before o2. The kick-off reads its takers and receivers from the
// four links set at the end. The roles matter too, because the corner tests rely on u2 being an
// attacker and o2 a defender.
Teams AddTeams(MatchFixture& f, bool behave = false) {
  Teams t{};
  t.u1 = &f.AddPlayer("PlayerTeam1", {5.0f, 0.0f, -10.0f}, MIDDLER, behave);
  t.u2 = &f.AddPlayer("PlayerTeam1", {-5.0f, 0.0f, -10.0f}, ATTACKER, behave);
  t.o1 = &f.AddPlayer("OponentTeam", {5.0f, 0.0f, 10.0f}, MIDDLER, behave);
  t.o2 = &f.AddPlayer("OponentTeam", {-5.0f, 0.0f, 10.0f}, DEFENDER, behave);
  t.keeper = &f.AddKeeper("GoalKeeper", {0.0f, 0.0f, -50.0f});
  t.keeperOpp = &f.AddKeeper("GoalKeeper_Oponent", {0.0f, 0.0f, 50.0f});
  f.game->passer = t.u1;
  f.game->passed = t.u2;
  f.game->passer_oponent = t.o1;
  f.game->passed_oponent = t.o2;
  return t;
}

// Rotation is overwritten as well as position, so a player placed without a yaw ends up facing +z
// whatever it faced before.
void Place(Component& c, Vec3 p, float yaw = 0.0f) {
  c.transform().SetPosition(p);
  c.transform().SetRotation(EulerDegrees({0.0f, yaw, 0.0f}));
}

// ---------------------------------------------------------------- start and kick-off

TEST(MatchStart, TakesTheSceneAndShowsOnlyTheMapCamera) {
  MatchFixture f;
  Teams t = AddTeams(f);
  // Switched off first, so that finding it active after one frame shows that the match turned it
  // on.
  f.mapCam->SetActive(false);
  f.Step(1);
  EXPECT_EQ(f.game->players, (std::vector<GameObject*>{Obj(*t.u1), Obj(*t.u2)}));
  EXPECT_EQ(f.game->oponents, (std::vector<GameObject*>{Obj(*t.o1), Obj(*t.o2)}));
  EXPECT_EQ(f.game->keeper, Obj(*t.keeper));
  EXPECT_EQ(f.game->keeper_oponent, Obj(*t.keeperOpp));
  EXPECT_EQ(f.game->gameTime, f.clock);
  EXPECT_TRUE(f.mapCam->activeSelf());
  EXPECT_FALSE(f.moreTime->activeSelf());  // the extra-time offer is never presented
  EXPECT_EQ(f.game->bFirstHalf, 0);
  EXPECT_FLOAT_EQ(f.game->gameHalfTime, 45.0f);
  EXPECT_FLOAT_EQ(f.game->gameFullTime, 90.0f);
}

TEST(MatchStart, LoadsKitTexturesByPreferenceName) {
  MatchFixture f;
  auto tex = std::make_shared<Texture>();
  // The asset path is built around the preference value: "brazil" leads to
  // Textures/player_brazil_texture.
  f.rt.assets().Register("Textures/player_brazil_texture", tex);
  // A material is registered under the path where a texture is expected, so the lookup finds an
  // asset but of the wrong type.
  f.rt.assets().Register("Textures/player_wrong_texture", std::make_shared<Material>());
  f.rt.prefs().SetString("Local", "brazil");
  f.rt.prefs().SetString("Visit", "wrong");
  f.game->localMaterial = std::make_shared<Material>();
  f.game->visitMaterial = std::make_shared<Material>();
  // Starts with a texture in place, so the null check below shows that the old texture is cleared
  // and not merely left unset.
  f.game->visitMaterial->mainTexture = std::make_shared<Texture>();
  f.Step(1);
  EXPECT_EQ(f.game->localMaterial->mainTexture, tex);
  EXPECT_EQ(f.game->visitMaterial->mainTexture, nullptr);  // not a texture: no texture
}

struct KickOffCase {
  const char* name;
  // Selects which side takes the kick-off. The remaining fields are the expected poses, with the
  // yaw in degrees. For the user's side the taker stands at z = 1 with yaw 180, so it looks along
  // -z over the ball at the centre to the receiver at z = -4. The opponent's poses mirror this.
  bool userKicks;
  Vec3 takerPos;
  float takerYaw;
  Vec3 receiverPos;
};

class KickOffSetUp : public ::testing::TestWithParam<KickOffCase> {};

// The hold-off starts at 0, so the very first frame already sets up the kick-off.
TEST_P(KickOffSetUp, FirstFramePlacesTakerReceiverAndBall) {
  const KickOffCase& c = GetParam();
  MatchFixture f;
  Teams t = AddTeams(f);
  // The side that conceded kicks off, so a goal by the visitors gives the ball to the user. The
  // set-up uses the flags up: both must read false afterwards, and the choice survives only in
  // lastKickOffByLocal.
  f.game->scoredbyvisiting = c.userKicks;
  f.game->scoredbylocal = !c.userKicks;
  f.Step(1);
  Player_Script* taker = c.userKicks ? t.u1 : t.o1;
  Player_Script* receiver = c.userKicks ? t.u2 : t.o2;
  // The other side's taker, which must stay out of the kick-off and merely wait in its preparing
  // state.
  Player_Script* idle = c.userKicks ? t.o1 : t.u1;
  EXPECT_EQ(f.game->state, PREPARE_TO_KICK_OFF);
  EXPECT_VEC_NEAR(taker->transform().position(), c.takerPos, kTol);
  EXPECT_NEAR(AngleDiff(YawOf(taker->transform()), c.takerYaw), 0.0f, 0.01f);
  EXPECT_VEC_NEAR(receiver->transform().position(), c.receiverPos, kTol);
  EXPECT_EQ(taker->state, player_state::KICK_OFFER);
  EXPECT_EQ(idle->state, player_state::PREPARE_TO_KICK_OFF);
  EXPECT_EQ(f.ball->owner, Obj(*taker));
  EXPECT_FALSE(f.game->scoredbylocal);
  EXPECT_FALSE(f.game->scoredbyvisiting);
  EXPECT_EQ(f.game->lastKickOffByLocal, c.userKicks);
  // Everyone else turns to the ball on the centre spot.
  const Vec3 toBall = Dir(idle->transform().position(), Vec3(0.0f));
  EXPECT_VEC_NEAR(idle->transform().forward(), toBall, kTol);

  // The set-up runs once; later frames keep the ball on the spot and the taker put.
  taker->transform().SetPosition({7.0f, 0.0f, 7.0f});
  // The taker has just been moved away from its mark, so a set-up that ran again would show by
  // snapping it back.
  f.Step(3);
  EXPECT_VEC_NEAR(taker->transform().position(), Vec3(7.0f, 0.0f, 7.0f), kTol);
}

INSTANTIATE_TEST_SUITE_P(Sides, KickOffSetUp,
                         ::testing::Values(KickOffCase{"user", true, {0, 0, 1}, 180.0f, {0, 0, -4}},
                                           KickOffCase{"opponent", false, {0, 0, -1}, 0.0f, {0, 0, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the field players' own behaviour running: the user's taker waits for
// the pass input, the opponent's kicks off at once.
TEST(KickOffWait, UserWaitsForPassOpponentDoesNot) {
  {
    MatchFixture f;
    Teams t = AddTeams(f, /*behave=*/true);
    // One frame for the set-up, then 180 frames of 1/60 s, which is three seconds without any
    // input.
    f.Step(1 + 180);
    EXPECT_EQ(f.game->state, PREPARE_TO_KICK_OFF);
    EXPECT_EQ(t.u1->state, player_state::KICK_OFFER);
    f.rt.input().SetKey(Key::Space, true);
    EXPECT_TRUE(f.StepUntil([&] { return f.game->state == PLAYING; }, 3));
    EXPECT_EQ(t.u1->state, player_state::PASSING);
  }
  {
    MatchFixture f;
    Teams t = AddTeams(f, /*behave=*/true);
    // Both flags are set because the first block, which leaves them alone, gives the kick-off to
    // the user.
    f.game->scoredbyvisiting = false;
    f.game->scoredbylocal = true;
    // No key is pressed here, so reaching PLAYING within three frames can only come from the
    // opponent's taker acting by itself.
    EXPECT_TRUE(f.StepUntil([&] { return f.game->state == PLAYING; }, 3));
    EXPECT_EQ(t.o1->state, player_state::PASSING);
  }
}

// ---------------------------------------------------------------- the gate

TEST(HoldOffGate, RestartWaitsTwoSecondsWhileTheBallRollsOn) {
  MatchFixture f;
  AddTeams(f);
  f.BeginInPlay();
  f.ballObject->transform().SetPosition({30.0f, 0.0f, 0.0f});
  // At 2 units per second for 119 frames, about 1.98 s, the ball covers nearly 4 units and ends
  // near x = 34. The bound of 33 below leaves room for some slowing but fails if the ball is
  // stopped or held.
  f.ballBody->SetVelocity({2.0f, 0.0f, 0.0f});
  f.game->positionSide = {30.0f, 0.0f, 0.0f};
  f.ReportOut(THROW_IN);
  // 119 frames are 1.98 s, just inside the two-second hold-off. The two further frames below bring
  // the total to 2.02 s, just past it.
  f.Step(119);
  EXPECT_EQ(f.game->state, THROW_IN);
  EXPECT_FALSE(f.ballBody->isKinematic());
  EXPECT_GT(f.BallPos().x, 33.0f);  // still rolling freely
  f.Step(2);
  EXPECT_EQ(f.game->state, THROW_IN_CHASING);
}

// ---------------------------------------------------------------- throw-in

enum class Toucher { None, User, Opponent, Keeper, KeeperOpp };

struct ThrowInCase {
  const char* name;
  Toucher toucher;
  bool userKickedOff;  // side of the first kick-off (matters only without a toucher)
  float stick;         // horizontal stick during the set-up
  // The expected result; the fields above are inputs. The throw goes to the side that did not
  // touch the ball last.
  bool userTakes;
};

class ThrowInSetUp : public ::testing::TestWithParam<ThrowInCase> {};

TEST_P(ThrowInSetUp, ChoosesPlacesAndAimsTheTaker) {
  const ThrowInCase& c = GetParam();
  MatchFixture f;
  Teams t = AddTeams(f);
  f.game->scoredbyvisiting = c.userKickedOff;
  f.game->scoredbylocal = !c.userKickedOff;
  f.rt.input().SetAxis("Horizontal", c.stick);
  f.BeginInPlay();
  // Nearest of each side: u2 and o1. o2 is o1's nearest team-mate.
  Place(*t.u1, {10.0f, 0.0f, 0.0f});
  // Distances to the throw-in point (25, 0, 6) are about 5.1 for u2 and 16.2 for u1, against 3.6
  // for o1 and 20.0 for o2. As o1 is nearest of all, a choice by distance alone would pick it even
  // when the user's side has the throw.
  Place(*t.u2, {20.0f, 0.0f, 5.0f});
  Place(*t.o1, {22.0f, 0.0f, 8.0f});
  Place(*t.o2, {5.0f, 0.0f, 5.0f});
  Place(*t.keeper, {0.0f, 0.0f, -50.0f});
  Place(*t.keeperOpp, {0.0f, 0.0f, 50.0f});
  const Vec3 side{25.0f, 0.0f, 6.0f};
  f.ballObject->transform().SetPosition(side);
  f.game->positionSide = side;
  // The cases name the toucher by enum because their values are built outside the test body,
  // before its match and players exist. The switch turns the name into an object of this match.
  GameObject* toucher = nullptr;
  switch (c.toucher) {
    case Toucher::None: break;
    case Toucher::User: toucher = Obj(*t.u1); break;
    case Toucher::Opponent: toucher = Obj(*t.o2); break;
    case Toucher::Keeper: toucher = Obj(*t.keeper); break;
    case Toucher::KeeperOpp: toucher = Obj(*t.keeperOpp); break;
  }
  // For the None cases this passes null on purpose, which clears any touch left over from the
  // kick-off.
  f.game->SetLastTouched(toucher);
  f.ReportOut(THROW_IN);
  // Zeroing the timer after ReportOut skips the two-second hold-off, so the next single frame
  // performs the whole set-up. HoldOffGate covers the wait itself.
  f.game->timeToChangeState = 0.0f;
  f.Step(1);

  // An assertion that stops the test, since the checks below make sense only once a taker has been
  // chosen and placed.
  ASSERT_EQ(f.game->state, THROW_IN_CHASING);
  Player_Script* taker = c.userTakes ? t.u2 : t.o1;
  EXPECT_EQ(f.game->candidateToThrowIn(), Obj(*taker));
  if (toucher) {
    EXPECT_EQ(f.game->whoLastTouched(), toucher);
  } else {  // nobody touched: the last kick-off taker counts as last toucher
    EXPECT_EQ(f.game->whoLastTouched(), c.userKickedOff ? Obj(*t.u1) : Obj(*t.o1));
  }
  const Transform& tt = taker->transform();
  EXPECT_VEC_NEAR(tt.position(), side, kTol);
  // The user's taker looks at the centre spot, while the opponent's looks at its nearest
  // team-mate, here o2 at (5, 0, 5).
  const Vec3 lookAt = c.userTakes ? Vec3(0.0f) : t.o2->transform().position();
  // The set-up frame already adds ten degrees of yaw per unit of stick, for takers of both sides,
  // so that part is taken off before comparing. From (25, 0, 6) the centre lies at about -103.5
  // degrees; with the stick at 0.5 the user's taker therefore stands at about -98.5.
  const float facing = YawOf(tt) - c.stick * 10.0f;
  const Vec3 d = Dir(side, lookAt);
  // AngleDiff is used instead of plain subtraction so that two equal directions compare as equal
  // even when their yaws are a full turn apart.
  EXPECT_NEAR(AngleDiff(facing, std::atan2(d.x, d.z) * kRadToDeg), 0.0f, 0.05f);
  EXPECT_EQ(taker->state, player_state::THROW_IN);
  for (Player_Script* p : {t.u1, t.u2, t.o1, t.o2})
    if (p != taker) {
      EXPECT_EQ(p->state, player_state::RESTING);
    }
  if (!c.userTakes) {
    // The opponent's taker is also withdrawn from selection, with a timer of one second.
    EXPECT_TRUE(taker->temporallyUnselectable);
    EXPECT_FLOAT_EQ(taker->timeToBeSelectable, 1.0f);
  }
  EXPECT_EQ(f.ball->owner, nullptr);
  EXPECT_TRUE(f.ballBody->isKinematic());
  EXPECT_VEC_NEAR(f.BallPos(), taker->hand_bone->position(), kTol);
  // The aim point starts one unit in front of the taker, after the stick's turn has been applied,
  // so aiming begins in the direction the taker already faces.
  EXPECT_VEC_NEAR(f.game->target_throw_in, tt.position() + tt.forward(), kTol);
  Animation& a = AnimOf(*taker);
  EXPECT_TRUE(a.IsPlaying("saque_banda"));
  // Speed zero at 0.1 s freezes the clip in its opening pose, with the ball in the raised hand,
  // until the throw is actually started.
  EXPECT_FLOAT_EQ(a.Speed("saque_banda"), 0.0f);
  EXPECT_NEAR(a.Time("saque_banda"), 0.1f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Takers, ThrowInSetUp,
    ::testing::Values(ThrowInCase{"user_touched", Toucher::User, true, 0.0f, false},
                      ThrowInCase{"opponent_touched", Toucher::Opponent, true, 0.0f, true},
                      // Each keeper counts for its own side, as at the goal lines.
                      ThrowInCase{"user_keeper_touched", Toucher::Keeper, true, 0.0f, false},
                      ThrowInCase{"opponent_keeper_touched", Toucher::KeeperOpp, true, 0.0f, true},
                      ThrowInCase{"nobody_after_user_kick_off", Toucher::None, true, 0.0f, false},
                      ThrowInCase{"nobody_after_opponent_kick_off", Toucher::None, false, 0.0f, true},
                      ThrowInCase{"user_taker_stick_right", Toucher::Opponent, true, 0.5f, true},
                      ThrowInCase{"opponent_taker_stick_left", Toucher::User, true, -1.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets up a throw-in for the user's side at (25, 0, 6) and returns its taker.
Player_Script& UserThrowIn(MatchFixture& f, Teams& t) {
  f.BeginInPlay();
  // The helper returns u2 without asking the match who was chosen, so u2 must be the user's
  // nearest player to the throw-in point. Moving u1 closer would break the callers.
  Place(*t.u2, {20.0f, 0.0f, 5.0f});
  const Vec3 side{25.0f, 0.0f, 6.0f};
  f.ballObject->transform().SetPosition(side);
  f.game->positionSide = side;
  // A touch by an opponent is what gives the throw to the user's side.
  f.game->SetLastTouched(Obj(*t.o1));
  f.ReportOut(THROW_IN);
  f.game->timeToChangeState = 0.0f;
  f.Step(1);
  return *t.u2;
}

TEST(ThrowInTake, UserAimsWaitsForPassAndReleasesAtHalfTheClip) {
  MatchFixture f;
  Teams t = AddTeams(f);
  Player_Script& taker = UserThrowIn(f, t);
  ASSERT_EQ(f.game->state, THROW_IN_CHASING);

  // 300 frames are five seconds, longer than the three-second countdown used for opponents, so a
  // countdown wrongly applied to the user would show here.
  f.Step(300);  // no input: waits as long as it takes
  EXPECT_EQ(f.game->state, THROW_IN_CHASING);
  EXPECT_TRUE(f.ballBody->isKinematic());
  EXPECT_VEC_NEAR(taker.transform().position(), Vec3(25.0f, 0.0f, 6.0f), kTol);

  // The stick pans the aim point along z by a tenth per frame.
  f.rt.input().SetAxis("Horizontal", 1.0f);
  // Two frames run first so that the new stick value is in effect before measuring; the next frame
  // alone then gives the pan per frame.
  f.Step(2);
  const float z0 = f.game->target_throw_in.z;
  f.Step(1);
  EXPECT_NEAR(f.game->target_throw_in.z - z0, 0.1f, 1e-4f);
  f.rt.input().SetAxis("Horizontal", 0.0f);
  // The stick is centred and given two frames to settle, so the aim point no longer moves while
  // the taker's facing is compared with it.
  f.Step(2);
  const Vec3 aim = f.game->target_throw_in;
  EXPECT_VEC_NEAR(taker.transform().forward(), Dir(taker.transform().position(), aim), kTol);

  f.rt.input().SetKey(Key::Space, true);
  ASSERT_TRUE(f.StepUntil([&] { return f.game->state == THROW_IN_DOING; }, 3));
  f.rt.input().SetKey(Key::Space, false);
  Animation& a = AnimOf(taker);
  EXPECT_NEAR(a.Time("saque_banda"), 0.1f, 1e-5f);  // not rewound by the second Play

  Vec3 handBefore{0.0f};
  // The predicate also records: as long as the ball is held it stores the hand position, so
  // handBefore ends as the position from the last check before the release. The ball must still be
  // there afterwards, because the release frame does not carry it on to the hand's new pose.
  ASSERT_TRUE(f.StepUntil(
      [&] {
        if (f.ballBody->isKinematic()) handBefore = taker.hand_bone->position();
        return !f.ballBody->isKinematic();
      },
      60));
  // Released in the first frame that read a normalized time of at least 0.5.
  const float nt = a.NormalizedTime("saque_banda");
  // The match reads the clip time before the animation advances in that frame, so the test sees
  // one frame more than the match did. With frames of 1/60 and normalized time moving by dt per
  // frame, a reading from 0.5 up to 0.5167 appears here as 0.5167 up to 0.5333.
  EXPECT_GE(nt, 0.5f + f.dt - 1e-4f);
  EXPECT_LT(nt, 0.5f + 2.0f * f.dt + 1e-4f);
  const Vec3 fwd = taker.transform().forward();
  // The force is checked in the release frame, while it is still pending: 4000 along the taker's
  // facing and 1300 straight up.
  EXPECT_VEC_NEAR(f.ballBody->pendingForce(), fwd * 4000.0f + Vec3(0.0f, 1300.0f, 0.0f), 0.05f);
  EXPECT_VEC_NEAR(f.BallPos(), handBefore, kTol);

  ASSERT_TRUE(f.StepUntil([&] { return f.game->state == THROW_IN_DONE; }, 60));
  EXPECT_FALSE(a.IsPlaying("saque_banda"));
  // THROW_IN_DONE lasts a single frame, which returns the taker to automatic movement and resumes
  // play.
  f.Step(1);
  EXPECT_EQ(f.game->state, PLAYING);
  EXPECT_EQ(taker.state, player_state::MOVE_AUTOMATIC);
  EXPECT_GT(f.ballBody->velocity().y, 0.0f);  // the force went in on the next physics step
}

// A latched screen pass button counts as a pressed pass: the throw starts at once.
TEST(ThrowInTake, LatchedScreenPassStartsTheThrow) {
  MatchFixture f;
  Teams t = AddTeams(f);
  UserThrowIn(f, t);
  f.ball->pressiPhonePassButton = true;
  // No key is pressed, so only the latched button can have moved the throw on.
  EXPECT_TRUE(f.StepUntil([&] { return f.game->state == THROW_IN_DOING; }, 3));
}

// An opponent restart is taken 3 s after its set-up, even when an earlier
// restart left the countdown part-used.
TEST(OpponentRestart, CountsDownThreeSecondsEveryTime) {
  for (InGameState phase : {THROW_IN, CORNER}) {
    SCOPED_TRACE(ToString(phase));
    MatchFixture f;
    Teams t = AddTeams(f);
    f.BeginInPlay();
    GameObject& corner = f.scene.CreateObject("corner point");
    corner.transform().SetPosition({30.0f, 0.0f, -50.0f});
    GameObject& line = f.scene.CreateObject("user goal line");
    f.game->cornerSource = &corner.transform();
    // This line has no "Corner_Oponent" tag, which marks it as the user's end. The keeper's touch
    // then makes it a corner for the opponents, while in the throw-in pass u1's touch gives them
    // the throw.
    f.game->cornerTrigger = &line;  // the user's end
    f.game->positionSide = {30.0f, 0.0f, 0.0f};
    f.ballObject->transform().SetPosition({29.0f, 0.0f, -49.0f});
    f.game->SetLastTouched(Obj(*t.keeper));
    if (phase == THROW_IN) f.game->SetLastTouched(Obj(*t.u1));
    // A leftover of 0.7 s would have the restart taken after about 42 frames. Still aiming after
    // 175 frames shows that the set-up refilled the countdown to three seconds.
    f.game->timeToSaqueOponent = 0.7f;
    f.ReportOut(phase);
    f.game->timeToChangeState = 0.0f;
    f.Step(1);
    const InGameState aiming = phase == THROW_IN ? THROW_IN_CHASING : CORNER_CHASING;
    const InGameState taking = phase == THROW_IN ? THROW_IN_DOING : CORNER_DOING;
    ASSERT_EQ(f.game->state, aiming);
    EXPECT_EQ(f.game->candidateToThrowIn()->tag(), "OponentTeam");
    f.Step(175);  // 2.92 s
    EXPECT_EQ(f.game->state, aiming);
    // Ten more frames reach 185, or 3.08 s, so the restart must be taken close to the three-second
    // mark.
    ASSERT_TRUE(f.StepUntil([&] { return f.game->state == taking; }, 10));
    // The countdown is already refilled once the restart is taken, ready for the next one.
    EXPECT_FLOAT_EQ(f.game->timeToSaqueOponent, 3.0f);
    EXPECT_TRUE(f.ballBody->isKinematic());
  }
}

// ---------------------------------------------------------------- corner or goal kick

struct CornerCase {
  const char* name;
  bool opponentsLine;  // the goal line tagged "Corner_Oponent"
  Toucher toucher;
  // goalKick and userTakes are the expected results. When goalKick is true the test returns before
  // it reads userTakes, so its value in those rows has no effect.
  bool goalKick;
  bool userTakes;  // for corners
};

class CornerOrGoalKick : public ::testing::TestWithParam<CornerCase> {};

// A last touch by the side defending the line gives the other side a corner; a last touch by the
// attacking side gives a goal kick. At the opponents' line, for example, a touch by o2 is a corner
// for the user and a touch by u2 a goal kick. Keepers count with their side.
TEST_P(CornerOrGoalKick, DecidesCornerOrGoalKickAndSetsUpTheCorner) {
  const CornerCase& c = GetParam();
  MatchFixture f;
  Teams t = AddTeams(f);
  // With these two, each side has one middle player, one attacker and one defender, so every role
  // that is scattered or left alone at a corner appears on both sides.
  Player_Script& uDef = f.AddPlayer("PlayerTeam1", {-10.0f, 0.0f, -30.0f}, DEFENDER);
  Player_Script& oAtt = f.AddPlayer("OponentTeam", {0.0f, 0.0f, 20.0f}, ATTACKER);
  f.BeginInPlay();
  // u2 is the user's attacker, o2 the opponents' defender; u1 and o1 stand nearest the flag.
  Place(*t.u1, {25.0f, 0.0f, 40.0f});
  Place(*t.u2, {0.0f, 0.0f, -20.0f});
  // o1 is about 4.5 units from the flag and u1 about 11.2. Both are middle players, so the taker
  // never coincides with a player scattered into the area.
  Place(*t.o1, {28.0f, 0.0f, 46.0f});
  Place(*t.o2, {5.0f, 0.0f, 30.0f});
  const std::vector<Player_Script*> all{t.u1, t.u2, t.o1, t.o2, &uDef, &oAtt};
  std::vector<Vec3> before;
  for (Player_Script* p : all) before.push_back(p->transform().position());

  GameObject& area = f.scene.CreateObject("area");
  area.transform().SetPosition({0.0f, 0.0f, 40.0f});
  // Centred on (0, 0, 40), the box covers x from -10 to 10 and z from 35 to 45. No field player
  // starts inside it, so the bounds checks can pass only if the scattered players were moved.
  area.AddComponent<BoxCollider>().size = {20.0f, 2.0f, 10.0f};
  GameObject& flag = f.scene.CreateObject("corner point");
  flag.transform().SetPosition({30.0f, 0.0f, 50.0f});
  // Only the tag tells whose end this is. The flag and area stay at positive z in every case, so
  // the decision cannot be coming from their position.
  GameObject& line = f.scene.CreateObject("goal line", c.opponentsLine ? "Corner_Oponent" : "Untagged");
  f.game->areaCorner = &area;
  f.game->cornerSource = &flag.transform();
  f.game->cornerTrigger = &line;
  f.ballObject->transform().SetPosition({29.0f, 0.0f, 51.0f});
  GameObject* toucher = nullptr;
  switch (c.toucher) {
    case Toucher::None: break;
    case Toucher::User: toucher = Obj(*t.u2); break;
    case Toucher::Opponent: toucher = Obj(*t.o2); break;
    case Toucher::Keeper: toucher = Obj(*t.keeper); break;
    case Toucher::KeeperOpp: toucher = Obj(*t.keeperOpp); break;
  }
  f.game->SetLastTouched(toucher);
  // A known common state, so that the goal-kick branch can tell that nobody was changed and the
  // corner branch can see players set to rest.
  for (Player_Script* p : all) p->state = player_state::MOVE_AUTOMATIC;
  f.ReportOut(CORNER);
  f.game->timeToChangeState = 0.0f;
  f.Step(1);

  if (c.goalKick) {
    EXPECT_EQ(f.game->state, GOAL_KICK);
    // The frame that decides for a goal kick does nothing else: players keep their state and
    // place, and the ball stays free. The set-up follows in the next frame, as the GoalKick test
    // shows.
    for (std::size_t i = 0; i < all.size(); ++i) {
      EXPECT_EQ(all[i]->state, player_state::MOVE_AUTOMATIC);
      EXPECT_VEC_NEAR(all[i]->transform().position(), before[i], kTol);
    }
    EXPECT_FALSE(f.ballBody->isKinematic());
    return;
  }

  ASSERT_EQ(f.game->state, CORNER_CHASING);
  // Scattered: the attackers of the taking side and the defenders of the other.
  Player_Script* scatteredA = c.userTakes ? t.u2 : &oAtt;
  Player_Script* scatteredB = c.userTakes ? t.o2 : &uDef;
  const Bounds b = area.GetComponent<BoxCollider>()->bounds();
  for (Player_Script* p : {scatteredA, scatteredB}) {
    const Vec3 q = p->transform().position();
    EXPECT_GE(q.x, b.min().x);
    EXPECT_LE(q.x, b.max().x);
    EXPECT_GE(q.z, b.min().z);
    EXPECT_LE(q.z, b.max().z);
    // Only x and z vary inside the box; the height stays at ground level although the box extends
    // above and below it.
    EXPECT_FLOAT_EQ(q.y, 0.0f);
  }
  Player_Script* taker = c.userTakes ? t.u1 : t.o1;
  for (std::size_t i = 0; i < all.size(); ++i) {
    Player_Script* p = all[i];
    // These three have their own checks. Everyone else must keep their place and rest.
    if (p == scatteredA || p == scatteredB || p == taker) continue;
    EXPECT_VEC_NEAR(p->transform().position(), before[i], kTol);
    EXPECT_EQ(p->state, player_state::RESTING);
  }
  EXPECT_EQ(f.game->candidateToThrowIn(), Obj(*taker));
  EXPECT_EQ(taker->state, player_state::CORNER_KICK);
  EXPECT_VEC_NEAR(taker->transform().position(), Vec3(30.0f, 0.0f, 50.0f), kTol);
  if (c.userTakes) {
    EXPECT_VEC_NEAR(taker->transform().forward(), Dir({30.0f, 0.0f, 50.0f}, Vec3(0.0f)), kTol);
  } else {
    EXPECT_TRUE(taker->temporallyUnselectable);
    EXPECT_FLOAT_EQ(taker->timeToBeSelectable, 1.0f);
  }
  EXPECT_TRUE(f.ballBody->isKinematic());
  // The ball is moved from where it went out, (29, 0, 51), to the corner point itself.
  EXPECT_VEC_NEAR(f.BallPos(), Vec3(30.0f, 0.0f, 50.0f), kTol);
  EXPECT_EQ(f.ball->owner, nullptr);
  EXPECT_TRUE(AnimOf(*taker).IsPlaying("rest"));
  const Transform& tt = taker->transform();
  EXPECT_VEC_NEAR(f.game->target_throw_in, tt.position() + tt.forward(), kTol);
}

// In the row where nobody touched the ball, the user's kick-off taker counts as last toucher. At
// the opponents' line that is a touch by the attacking side, so it ends as a goal kick.
INSTANTIATE_TEST_SUITE_P(
    Cases, CornerOrGoalKick,
    ::testing::Values(CornerCase{"opp_line_opponent_touched", true, Toucher::Opponent, false, true},
                      CornerCase{"opp_line_opp_keeper_touched", true, Toucher::KeeperOpp, false, true},
                      CornerCase{"opp_line_user_touched", true, Toucher::User, true, false},
                      CornerCase{"opp_line_user_keeper_touched", true, Toucher::Keeper, true, false},
                      CornerCase{"opp_line_nobody_after_user_kick_off", true, Toucher::None, true, false},
                      CornerCase{"user_line_user_keeper_touched", false, Toucher::Keeper, false, false},
                      CornerCase{"user_line_user_touched", false, Toucher::User, false, false},
                      CornerCase{"user_line_opponent_touched", false, Toucher::Opponent, true, false},
                      CornerCase{"user_line_opp_keeper_touched", false, Toucher::KeeperOpp, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CornerKick, UserRunUpAndKickWithTheCameraBehindTheTaker) {
  MatchFixture f;
  Teams t = AddTeams(f);
  f.BeginInPlay();
  Place(*t.u1, {25.0f, 0.0f, 40.0f});
  GameObject& flag = f.scene.CreateObject("corner point");
  flag.transform().SetPosition({30.0f, 0.0f, 50.0f});
  GameObject& line = f.scene.CreateObject("goal line", "Corner_Oponent");
  f.game->cornerSource = &flag.transform();
  f.game->cornerTrigger = &line;
  f.game->SetLastTouched(Obj(*t.o1));
  f.ballObject->transform().SetPosition({29.0f, 0.0f, 51.0f});
  f.ReportOut(CORNER);
  f.game->timeToChangeState = 0.0f;
  f.Step(1);
  ASSERT_EQ(f.game->state, CORNER_CHASING);
  // tt and cam are references to the live transforms, so later checks see each frame's new values.
  // Positions that must be remembered are copied into Vec3 variables instead.
  Transform& tt = t.u1->transform();
  Transform& cam = f.cameraObject->transform();
  // The camera sits 15 units behind the taker and 3 above, looking at the ball.
  EXPECT_VEC_NEAR(cam.position(), tt.position() - tt.forward() * 15.0f + tt.up() * 3.0f, kTol);
  EXPECT_VEC_NEAR(cam.forward(), Dir(cam.position(), f.BallPos()), kTol);

  // Aiming moves the target along the camera's right vector.
  f.rt.input().SetAxis("Horizontal", 1.0f);
  f.Step(2);
  const Vec3 before = f.game->target_throw_in;
  // Read before the frame, because the aim moves along the camera's direction as the previous
  // frame left it.
  const Vec3 camRight = cam.right();
  f.Step(1);
  EXPECT_VEC_NEAR(f.game->target_throw_in - before, camRight * 0.1f, 1e-4f);
  f.rt.input().SetAxis("Horizontal", 0.0f);

  f.rt.input().SetKey(Key::Space, true);
  ASSERT_TRUE(f.StepUntil([&] { return f.game->state == CORNER_DOING; }, 3));
  f.rt.input().SetKey(Key::Space, false);
  Animation& a = AnimOf(*t.u1);
  EXPECT_TRUE(a.IsPlaying("backwards"));
  const Vec3 start = tt.position();
  const Vec3 fwd = tt.forward();
  // 30 frames are half a second, so at one unit per second the taker should be half a unit behind
  // its starting point.
  f.Step(30);
  EXPECT_VEC_NEAR(tt.position(), start - fwd * (30.0f * f.dt), 1e-3f);  // backs off at 1 unit/s
  EXPECT_VEC_NEAR(cam.position(), tt.position() - tt.forward() * 15.0f + tt.up() * 3.0f, kTol);

  ASSERT_TRUE(f.StepUntil([&] { return f.game->state == CORNER_DOING_2; }, 40));
  EXPECT_TRUE(a.IsPlaying("saque_esquina"));
  // Copied when the kick starts, to compare with the release frame further down. Up to this point
  // the camera has followed the taker.
  const Vec3 camHeld = cam.position();
  ASSERT_TRUE(f.StepUntil([&] { return !f.ballBody->isKinematic(); }, 40));
  EXPECT_GE(a.NormalizedTime("saque_esquina"), 0.5f);
  // A corner uses the same release rule as a throw-in, at half the clip, but with a stronger push:
  // 7000 forward and 3300 up.
  EXPECT_VEC_NEAR(f.ballBody->pendingForce(), tt.forward() * 7000.0f + Vec3(0.0f, 3300.0f, 0.0f), 0.05f);
  EXPECT_VEC_NEAR(cam.position(), camHeld, kTol);  // the camera holds during the kick

  ASSERT_TRUE(f.StepUntil([&] { return f.game->state == CORNER_DONE; }, 40));
  f.Step(1);
  EXPECT_EQ(f.game->state, PLAYING);
  EXPECT_EQ(t.u1->state, player_state::MOVE_AUTOMATIC);
}

// ---------------------------------------------------------------- goal kick

TEST(GoalKick, KeeperBacksOffRunsUpAndLaunches) {
  // Two seeds, so the launch strength is shown to follow the random source and not a fixed number.
  for (std::uint64_t seed : {1u, 7u}) {
    SCOPED_TRACE(seed);
    MatchFixture f(seed);
    Teams t = AddTeams(f);
    f.BeginInPlay();
    GameObject& spot = f.scene.CreateObject("goal kick spot");
    spot.transform().SetPosition({3.0f, 0.0f, 45.0f});
    // Turned by 180 degrees the spot faces -z, from the goal near z = 50 towards midfield. The
    // keeper takes its facing from the spot.
    spot.transform().SetRotation(EulerDegrees({0.0f, 180.0f, 0.0f}));
    GameObject& line = f.scene.CreateObject("goal line", "Corner_Oponent");
    f.game->goal_kick = &spot.transform();
    f.game->goalKeeper = Obj(*t.keeperOpp);
    f.game->cornerTrigger = &line;
    f.game->SetLastTouched(Obj(*t.u1));
    // Given an owner on purpose, so that the null check after the set-up shows the ball being
    // taken away.
    f.ball->owner = Obj(*t.u1);
    // The keeper's height of 0.5 must survive the set-up. It is placed one unit behind the spot at
    // (3, 0, 45); with forward along -z that gives z = 46, hence (3, 0.5, 46).
    t.keeperOpp->transform().SetPosition({0.0f, 0.5f, 49.0f});
    f.ReportOut(CORNER);
    f.game->timeToChangeState = 0.0f;
    f.Step(1);
    EXPECT_EQ(f.game->state, GOAL_KICK);
    // Two separate frames are needed: the first decides between corner and goal kick, the second
    // places keeper and ball.
    f.Step(1);
    ASSERT_EQ(f.game->state, GOAL_KICK_RUNNING);
    Transform& k = t.keeperOpp->transform();
    EXPECT_VEC_NEAR(k.forward(), Vec3(0.0f, 0.0f, -1.0f), kTol);
    EXPECT_VEC_NEAR(k.position(), Vec3(3.0f, 0.5f, 46.0f), kTol);
    EXPECT_EQ(t.keeperOpp->state, keeper_state::GOAL_KICK);
    EXPECT_TRUE(f.ballBody->isKinematic());
    EXPECT_VEC_NEAR(f.BallPos(), Vec3(3.0f, 0.0f, 45.0f), kTol);
    EXPECT_EQ(f.ball->owner, nullptr);
    for (Player_Script* p : {t.u1, t.u2, t.o1, t.o2}) EXPECT_EQ(p->state, player_state::GO_ORIGIN);
    Animation& a = AnimOf(*t.keeperOpp);
    EXPECT_TRUE(a.IsPlaying("backwards"));

    const Vec3 p0 = k.position();
    f.Step(30);
    EXPECT_VEC_NEAR(k.position(), p0 - k.forward() * (30.0f * f.dt), 1e-3f);
    ASSERT_TRUE(f.StepUntil([&] { return f.game->state == GOAL_KICK_KICKING; }, 40));
    EXPECT_TRUE(a.IsPlaying("saque_esquina"));
    const Vec3 p1 = k.position();
    // During the kick clip the keeper moves forward at the same one unit per second, about 0.17
    // units in ten frames.
    f.Step(10);
    EXPECT_VEC_NEAR(k.position(), p1 + k.forward() * (10.0f * f.dt), 1e-3f);

    ASSERT_TRUE(f.StepUntil([&] { return !f.ballBody->isKinematic(); }, 40));
    EXPECT_GE(a.NormalizedTime("saque_esquina"), 0.5f);
    // r is the first draw of the match's random source: uniform in [5000, 12000].
    Random expected(seed);
    // A second generator with the same seed repeats the match's first draw. This works only while
    // nothing in the match draws a random number before the launch; an earlier draw would shift
    // the sequence and break the comparison.
    const float r = expected.Range(5000.0f, 12000.0f);
    EXPECT_VEC_NEAR(f.ballBody->pendingForce(), k.forward() * r + Vec3(0.0f, 3000.0f, 0.0f), 0.1f);

    ASSERT_TRUE(f.StepUntil([&] { return f.game->state == PLAYING; }, 40));
    EXPECT_EQ(t.keeperOpp->state, keeper_state::GO_ORIGIN);
  }
}

// ---------------------------------------------------------------- goals and halves

TEST(GoalCelebration, PlayersHoldFourSecondsThenTheConcedingSideKicksOff) {
  MatchFixture f;
  Teams t = AddTeams(f);
  f.BeginInPlay();
  // Keepers and u2 are put into busy states first, so that the later change to resting can be
  // seen.
  t.keeper->state = keeper_state::GOAL_KICK;
  t.keeperOpp->state = keeper_state::GOAL_KICK;
  t.u2->state = player_state::CONTROLLING;
  AnimOf(*t.u2).Play("running");
  f.ReportOut(GOAL);
  f.game->scoredbylocal = true;  // the user scored: the opponent kicks off
  f.game->scoredbyvisiting = false;
  f.Step(119);
  EXPECT_EQ(t.u2->state, player_state::CONTROLLING);  // still behind the gate
  f.Step(2);
  for (Player_Script* p : {t.u1, t.u2, t.o1, t.o2}) {
    // No throw-in is being taken here; the celebration uses this state to hold the field players.
    EXPECT_EQ(p->state, player_state::THROW_IN);
    EXPECT_TRUE(AnimOf(*p).IsPlaying("rest"));
  }
  EXPECT_EQ(t.keeper->state, keeper_state::RESTING);
  EXPECT_EQ(t.keeperOpp->state, keeper_state::RESTING);
  // That makes 357 frames since the goal, or 5.95 s: two seconds of hold-off plus almost four of
  // celebration. The ten-frame allowance below covers the end of it.
  f.Step(236);
  EXPECT_EQ(f.game->state, GOAL);
  ASSERT_TRUE(f.StepUntil([&] { return f.game->state == PREPARE_TO_KICK_OFF; }, 10));
  // The celebration timer is back at its full four seconds for the next goal.
  EXPECT_FLOAT_EQ(f.game->timeToKickOff, 4.0f);
  f.Step(1);
  EXPECT_EQ(t.o1->state, player_state::KICK_OFFER);
  EXPECT_EQ(f.ball->owner, Obj(*t.o1));
}

// Gives a match a sound manager with a silent whistle clip of 44100 zero samples, so that whistles
// can be counted through playCount. The pointers refer to components of a scene object and are not
// owned here.
struct SoundFixture {
  GameSoundManager* sound;
  AudioSource* whistle;
  explicit SoundFixture(MatchFixture& f) {
    GameObject& o = f.scene.CreateObject("Sound");
    whistle = &o.AddComponent<AudioSource>();
    whistle->clip = std::make_shared<AudioClip>();
    whistle->clip->samples.assign(44100, 0);
    sound = &o.AddComponent<GameSoundManager>();
    sound->whistleSound = whistle;
  }
};

// A clock that jumps past minute 45 in one frame still passes minute 44 first.
TEST(Halves, HalfTimeThroughMinuteFortyFourInOneFrame) {
  MatchFixture f;
  Teams t = AddTeams(f);
  SoundFixture s(f);
  f.BeginInPlay();
  ASSERT_EQ(GameSoundManager::instance(f.rt), s.sound);
  t.u1->resetPosition = {1.0f, 0.0f, -5.0f};
  t.o1->resetPosition = {1.0f, 0.0f, 5.0f};
  Place(*t.u1, {20.0f, 0.0f, 20.0f});
  f.ballObject->transform().SetPosition({10.0f, 0.0f, 10.0f});
  f.ball->owner = nullptr;
  t.u1->state = player_state::MOVE_AUTOMATIC;  // the first half's kick-off is long over
  // From period 0, minute 50 satisfies the step at 44 and then the one at 45 within the same
  // frame, so the period goes 0, 1, 2.
  f.clock->minutes = 50;
  f.Step(1);
  EXPECT_EQ(f.game->bFirstHalf, 2);
  // Reported as a goal by the user, which makes the opponent take the next kick-off. No goal was
  // scored; the flag only chooses the side.
  EXPECT_TRUE(f.game->scoredbylocal);
  EXPECT_FALSE(f.game->scoredbyvisiting);
  EXPECT_VEC_NEAR(t.u1->transform().position(), t.u1->resetPosition, kTol);
  EXPECT_VEC_NEAR(t.o1->transform().position(), t.o1->resetPosition, kTol);
  EXPECT_TRUE(AnimOf(*t.u1).IsPlaying("rest"));
  EXPECT_VEC_NEAR(f.BallPos(), Vec3(0.0f), kTol);
  EXPECT_EQ(s.whistle->playCount(), 1);
  EXPECT_EQ(f.game->state, PLAYING);  // play goes on behind the whistle

  // With the frame above this makes 59 frames, just under one second, so the map camera must still
  // be showing. The half-time panel replaces it within the next five.
  f.Step(58);
  EXPECT_TRUE(f.mapCam->activeSelf());
  EXPECT_FALSE(f.halfTime->activeSelf());
  ASSERT_TRUE(f.StepUntil([&] { return f.halfTime->activeSelf(); }, 5));
  EXPECT_FALSE(f.mapCam->activeSelf());
  EXPECT_EQ(f.game->state, PLAYING);
  // About a second after the panel appears, time stops. The state already asks for a kick-off, but
  // it is not set up until time runs again.
  ASSERT_TRUE(f.StepUntil([&] { return f.rt.timeScale() == 0.0f; }, 65));
  EXPECT_EQ(f.game->state, PREPARE_TO_KICK_OFF);
  EXPECT_FALSE(f.fullTime->activeSelf());

  // The panel's button restores time: the opponent kicks off the second half.
  f.rt.SetTimeScale(1.0f);
  f.Step(1);
  EXPECT_EQ(t.o1->state, player_state::KICK_OFFER);
  EXPECT_EQ(f.ball->owner, Obj(*t.o1));
  EXPECT_NE(t.u1->state, player_state::KICK_OFFER);
}

TEST(Halves, PeriodsAdvanceByMinute) {
  struct Row {
    int startPeriod;
    int minute;
    int period;
    bool halfTimeRoutine;
    bool fullTimeRoutine;
  };
  // Each row gives the starting period, the minute, the period expected after one frame, and
  // whether the half-time and full-time routines run. From period 0, minute 95 passes through all
  // three steps at once, so both routines start and the whistle sounds twice. In period 3 nothing
  // further happens.
  const Row rows[] = {
      {0, 43, 0, false, false}, {0, 44, 1, false, false}, {1, 44, 1, false, false}, {1, 45, 2, true, false},
      {2, 89, 2, false, false}, {2, 90, 3, false, true},  {3, 95, 3, false, false}, {0, 95, 3, true, true},
  };
  for (const Row& r : rows) {
    // Packs both inputs into one number for the failure message: period 2 at minute 90 reads as
    // 2090.
    SCOPED_TRACE(r.startPeriod * 1000 + r.minute);
    MatchFixture f;
    AddTeams(f);
    SoundFixture s(f);
    f.BeginInPlay();
    f.game->bFirstHalf = r.startPeriod;
    f.clock->minutes = r.minute;
    f.Step(1);
    EXPECT_EQ(f.game->bFirstHalf, r.period);
    EXPECT_EQ(s.whistle->playCount(), (r.halfTimeRoutine ? 1 : 0) + (r.fullTimeRoutine ? 1 : 0));
    // With the first frame this is 2.1 s, enough for the second before the panel and the second
    // before time stops.
    f.Step(125);
    EXPECT_EQ(f.halfTime->activeSelf(), r.halfTimeRoutine);
    EXPECT_EQ(f.fullTime->activeSelf(), r.fullTimeRoutine);
    EXPECT_EQ(f.rt.timeScale() == 0.0f, r.halfTimeRoutine || r.fullTimeRoutine);
    // Only the half-time routine hands over to a kick-off.
    EXPECT_EQ(f.game->state == PREPARE_TO_KICK_OFF, r.halfTimeRoutine);
  }
}

// Without a sound instance the routines skip the whistle and still run.
TEST(Halves, FullTimeWithoutSoundInstance) {
  MatchFixture f;
  AddTeams(f);
  f.BeginInPlay();
  ASSERT_EQ(GameSoundManager::instance(f.rt), nullptr);
  f.game->bFirstHalf = 2;
  f.clock->minutes = 90;
  f.Step(125);
  EXPECT_TRUE(f.fullTime->activeSelf());
  EXPECT_EQ(f.rt.timeScale(), 0.0f);
  // Full time stops the clock but leaves the state alone, unlike half time, which moves on to a
  // kick-off.
  EXPECT_EQ(f.game->state, PLAYING);
}

// ---------------------------------------------------------------- restarts that could stall

// Every user's player unselectable and out of reach: the nearest still takes.
TEST(NoTaker, NearestPlayerTakesWhateverItsFlagAndDistance) {
  MatchFixture f;
  Teams t = AddTeams(f);
  f.BeginInPlay();
  Place(*t.u1, {2000.0f, 0.0f, 0.0f});
  // About 1475 units from the throw-in point, against 1975 for u1, so u2 is the one expected to
  // take it.
  Place(*t.u2, {1500.0f, 0.0f, 0.0f});
  MatchFixture::SetSelectable(*t.u1, false);
  MatchFixture::SetSelectable(*t.u2, false);
  f.game->positionSide = {25.0f, 0.0f, 6.0f};
  f.ballObject->transform().SetPosition({25.0f, 0.0f, 6.0f});
  f.game->SetLastTouched(Obj(*t.o1));
  f.ReportOut(THROW_IN);
  f.game->timeToChangeState = 0.0f;
  f.Step(1);
  EXPECT_EQ(f.game->state, THROW_IN_CHASING);
  EXPECT_EQ(f.game->candidateToThrowIn(), Obj(*t.u2));
  EXPECT_VEC_NEAR(t.u2->transform().position(), Vec3(25.0f, 0.0f, 6.0f), kTol);
}

// A side with no players at all: the restart is skipped and play goes on.
TEST(NoTaker, EmptySideSkipsTheRestart) {
  for (InGameState phase : {THROW_IN, CORNER}) {
    SCOPED_TRACE(ToString(phase));
    MatchFixture f;
    // No opponents or keepers are added, so the search for an opponent taker has nobody to fall
    // back on.
    Player_Script& u = f.AddPlayer("PlayerTeam1", {0.0f, 0.0f, -5.0f});
    f.game->passer = &u;
    f.BeginInPlay();
    GameObject& line = f.scene.CreateObject("goal line");
    f.game->cornerTrigger = &line;
    f.game->SetLastTouched(Obj(u));  // the opponents would take it
    // Frozen beforehand, so the last check shows that skipping the restart also frees the ball.
    f.ballBody->SetKinematic(true);
    f.ReportOut(phase);
    f.game->timeToChangeState = 0.0f;
    f.Step(1);
    EXPECT_EQ(f.game->state, PLAYING);
    EXPECT_EQ(f.game->candidateToThrowIn(), nullptr);
    EXPECT_FALSE(f.ballBody->isKinematic());
  }
}

// An opponent taker with no selectable team-mate faces the centre spot.
TEST(NoTaker, LoneOpponentTakerFacesTheCentre) {
  MatchFixture f;
  Teams t = AddTeams(f);
  f.BeginInPlay();
  // o2 is o1's only team-mate in the field, so this leaves the taker without anyone to aim at.
  MatchFixture::SetSelectable(*t.o2, false);
  Place(*t.o1, {20.0f, 0.0f, 0.0f});
  f.game->positionSide = {25.0f, 0.0f, 6.0f};
  f.ballObject->transform().SetPosition({25.0f, 0.0f, 6.0f});
  f.game->SetLastTouched(Obj(*t.u1));
  f.ReportOut(THROW_IN);
  f.game->timeToChangeState = 0.0f;
  f.Step(1);
  ASSERT_EQ(f.game->candidateToThrowIn(), Obj(*t.o1));
  EXPECT_VEC_NEAR(t.o1->transform().forward(), Dir({25.0f, 0.0f, 6.0f}, Vec3(0.0f)), kTol);
}

// A clip cut short before its release point still launches the ball, so play
// never resumes with a frozen ball: a keeper without the goal-kick clips, and
// a throw whose clip something else replaced.
TEST(NoStall, ClipsCutShortStillReleaseTheBall) {
  {
    MatchFixture f;
    AddTeams(f);
    f.BeginInPlay();
    GameObject& bare = f.scene.CreateObject("keeper without clips", "GoalKeeper_Oponent");
    // An animation component without clips: nothing can play, so each phase that waits for a clip
    // to end finds it already over.
    bare.AddComponent<Animation>();
    GameObject& spot = f.scene.CreateObject("goal kick spot");
    spot.transform().SetPosition({0.0f, 0.0f, 45.0f});
    f.game->goal_kick = &spot.transform();
    f.game->goalKeeper = &bare;
    // Reported directly as a goal kick, so no goal line or last toucher is needed to decide
    // between corner and goal kick.
    f.ReportOut(GOAL_KICK);
    f.game->timeToChangeState = 0.0f;
    ASSERT_TRUE(f.StepUntil([&] { return f.game->state == PLAYING; }, 10));
    EXPECT_FALSE(f.ballBody->isKinematic());
    // Only the upward part is checked, since the forward strength is drawn at random.
    EXPECT_GT(f.ballBody->pendingForce().y, 0.0f);
  }
  {
    MatchFixture f;
    Teams t = AddTeams(f);
    Player_Script& taker = UserThrowIn(f, t);
    f.rt.input().SetKey(Key::Space, true);
    ASSERT_TRUE(f.StepUntil([&] { return f.game->state == THROW_IN_DOING; }, 3));
    // Two frames into the throw the clip is still well short of its halfway release point, so the
    // ball is still in the hand when another clip takes over.
    f.Step(2);
    AnimOf(taker).Play("rest");
    f.Step(1);
    EXPECT_EQ(f.game->state, THROW_IN_DONE);
    EXPECT_FALSE(f.ballBody->isKinematic());
    // The early release uses the same force as a throw that runs to its normal release point.
    EXPECT_VEC_NEAR(f.ballBody->pendingForce(), taker.transform().forward() * 4000.0f + Vec3(0.0f, 1300.0f, 0.0f),
                    0.05f);
  }
}

}  // namespace
}  // namespace kb::statetest
