// What a referee would sign: a dead ball stays dead, every player plays after
// a restart, the lines call the ball out by where it is, keepers let go of the
// ball at restarts, and nothing scores after full time.
#include <gtest/gtest.h>

#include "match/Banda_Script.hpp"
#include "match/Goal_Script.hpp"
#include "match/LineJudge_Script.hpp"
#include "match/out_of_play.hpp"
#include "match_state_fixture.hpp"
#include "platform/physics.hpp"

namespace kb::statetest {
namespace {

// A field player with a body, so the physics reports its contacts with the ball.
Player_Script& AddSolidPlayer(MatchFixture& f, const std::string& tag, Vec3 pos, bool behaves = true) {
  Player_Script& p = f.AddPlayer(tag, pos, MIDDLER, behaves);
  auto& capsule = p.gameObject().AddComponent<CapsuleCollider>();
  capsule.radius = 0.35f;
  capsule.height = 1.8f;
  capsule.center = {0.0f, 0.9f, 0.0f};
  p.gameObject().AddComponent<Rigidbody>().SetKinematic(true);
  return p;
}

// The right touchline at x 16 (its volume from x 16.4 outwards, 3 deep) and
// the judge calling the ball out over it.
Banda_Script& AddTouchline(MatchFixture& f) {
  GameObject& line = f.scene.CreateObject("Touchline");
  line.transform().SetPosition({17.9f, 7.5f, 0.0f});
  auto& box = line.AddComponent<BoxCollider>();
  box.isTrigger = true;
  box.size = {3.0f, 15.0f, 80.0f};
  auto& banda = line.AddComponent<Banda_Script>();
  auto& judge = f.scene.CreateObject("Line judge").AddComponent<LineJudge_Script>();
  judge.lines = {16.0f, 1000.0f, 3.78f, 2.56f, 2.0f, 0.2f};  // no goal line within reach
  judge.touchline[1] = &banda;
  return banda;
}

TEST(DeadBall, NobodyTouchesItOrGoesForItUntilTheRestart) {
  MatchFixture f;
  Player_Script& user = AddSolidPlayer(f, "PlayerTeam1", {-10.0f, 0.0f, -10.0f});
  Player_Script& chaser = AddSolidPlayer(f, "OponentTeam", {16.0f, 0.0f, 2.0f});
  AddTouchline(f);
  f.BeginInPlay();
  f.game->SetLastTouched(&user.gameObject());
  chaser.state = player_state::STOLE_BALL;

  // Over the line: the line calls it and the hold-off starts.
  f.ballObject->transform().SetPosition({16.8f, 0.2f, 0.0f});
  f.Step(2);
  ASSERT_EQ(f.game->state, THROW_IN);
  EXPECT_TRUE(f.game->ballDead);
  EXPECT_NE(chaser.state, player_state::STOLE_BALL) << "the chaser stops going for a dead ball";

  // The opponent walks into the dead ball: it passes through, nothing counts.
  chaser.transform().SetPosition({16.8f, 0.0f, 0.0f});
  f.ballObject->transform().SetPosition({16.8f, 0.2f, 0.0f});
  f.Step(10);
  EXPECT_EQ(f.game->lastTouched(), &user.gameObject());
  EXPECT_EQ(f.ball->owner, nullptr);
  EXPECT_EQ(f.game->deadBallTouches, 0);
  EXPECT_NEAR(f.BallPos().x, 16.8f, 0.01f) << "not pushed by a player";

  // The throw goes to the side that did not touch it last in play.
  f.StepUntil([&] { return f.game->state == THROW_IN_CHASING; }, 200);
  ASSERT_EQ(f.game->state, THROW_IN_CHASING);
  EXPECT_EQ(f.game->candidateToThrowIn(), &chaser.gameObject());
  EXPECT_LT(chaser.transform().position().x, 16.4f - 0.35f) << "thrown from inside the line";
}

TEST(LineCallsTheBall, ABallAlreadyInsideTheVolumeIsOutOnTheFirstFrameOfOpenPlay) {
  // A throw taken from inside the line's volume never enters it in open play.
  MatchFixture f;
  AddSolidPlayer(f, "PlayerTeam1", {-10.0f, 0.0f, -10.0f}, false);
  AddTouchline(f);
  f.BeginInPlay();
  f.game->state = THROW_IN_DOING;
  f.ballObject->transform().SetPosition({17.0f, 1.0f, 5.0f});
  f.Step(2);  // the volume sees the ball while play is stopped
  f.game->state = PLAYING;
  f.Step(1);
  EXPECT_EQ(f.game->state, THROW_IN);
  // Above the volume's top is beyond the line too.
  f.game->state = PLAYING;
  f.ballObject->transform().SetPosition({18.0f, 40.0f, 5.0f});
  f.Step(1);
  EXPECT_EQ(f.game->state, THROW_IN);
}

// Beyond both lines at a corner, the ball went out over the line it reached
// first in the frame's move; already beyond both, over the one it is further
// beyond. The goal's box is nobody's line.
TEST(LineCallsTheBall, TheLineCrossedFirstAtACorner) {
  const PitchLines lines{16.0f, 40.0f, 3.78f, 2.56f, 2.0f, 0.2f};
  const struct {
    const char* what;
    Vec3 before, now;
    LineCrossed line;
    float end;
  } cases[] = {
      {"steep over the goal line", {15.9f, 0.2f, 39.0f}, {16.3f, 0.2f, 41.0f}, LineCrossed::kGoalLine, 1.0f},
      {"flat over the touchline", {15.5f, 0.2f, 40.1f}, {17.5f, 0.2f, 40.3f}, LineCrossed::kTouchline, 1.0f},
      {"far corner, the other way", {-15.0f, 0.2f, -39.0f}, {-16.5f, 0.2f, -40.3f}, LineCrossed::kTouchline, -1.0f},
      {"placed beyond both", {-18.0f, 0.2f, 41.0f}, {-18.0f, 0.2f, 41.0f}, LineCrossed::kTouchline, -1.0f},
      {"in the goal", {0.0f, 0.5f, 39.9f}, {0.0f, 0.5f, 40.5f}, LineCrossed::kNone, 0.0f},
      {"over the bar", {0.0f, 3.0f, 39.9f}, {0.0f, 3.0f, 40.5f}, LineCrossed::kGoalLine, 1.0f},
      {"on the line", {15.0f, 0.2f, 0.0f}, {16.19f, 0.2f, 0.0f}, LineCrossed::kNone, 0.0f},
  };
  for (const auto& c : cases) {
    const BallOut out = BallBeyondLines(lines, c.before, c.now);
    EXPECT_EQ(out.line, c.line) << c.what;
    if (c.line != LineCrossed::kNone) {
      EXPECT_EQ(out.end, c.end) << c.what;
    }
  }
}

TEST(EveryPlayerPlays, WaitingPlayersOfBothSidesPositionAgainAfterARestart) {
  for (InGameState done : {THROW_IN_DONE, CORNER_DONE}) {
    MatchFixture f;
    Player_Script& taker = f.AddPlayer("PlayerTeam1", {10.0f, 0.0f, 0.0f}, MIDDLER, true);
    Player_Script& mate = f.AddPlayer("PlayerTeam1", {-10.0f, 0.0f, -5.0f}, MIDDLER, true);
    Player_Script& opp = f.AddPlayer("OponentTeam", {-10.0f, 0.0f, 5.0f}, MIDDLER, true);
    f.BeginInPlay();
    for (Player_Script* p : {&taker, &mate, &opp}) p->state = player_state::RESTING;
    mate.state = player_state::THROW_IN;
    f.game->SetCandidateToThrowIn(&taker.gameObject());
    f.game->state = done;
    f.game->timeToChangeState = -1.0f;
    f.Step(3);
    EXPECT_EQ(f.game->state, PLAYING);
    for (Player_Script* p : {&taker, &mate, &opp}) {
      EXPECT_NE(p->state, player_state::RESTING) << p->gameObject().name << " after " << done;
      EXPECT_NE(p->state, player_state::THROW_IN) << p->gameObject().name << " after " << done;
    }
  }
}

TEST(KeeperAtRestart, AKeeperHoldingTheBallLetsItGoToTheRestart) {
  for (GoalKeeper_State held : {keeper_state::GET_BALL_DOWN, keeper_state::UP_WITH_BALL, keeper_state::PASS_HAND}) {
    MatchFixture f;
    f.AddPlayer("PlayerTeam1", {10.0f, 0.0f, 30.0f});
    f.AddPlayer("OponentTeam", {-10.0f, 0.0f, 30.0f});
    GoalKeeper_Script& keeper = f.AddKeeper("GoalKeeper_Oponent", {0.0f, 0.0f, 40.0f});
    GameObject& flag = f.scene.CreateObject("Corner flag");
    flag.transform().SetPosition({15.6f, 0.0f, 39.6f});
    GameObject& line = f.scene.CreateObject("Goal line", "Corner_Oponent");
    f.BeginInPlay();
    keeper.state = held;
    f.game->SetLastTouched(&keeper.gameObject());  // the keeper pushed it over its own line
    f.game->cornerTrigger = &line;
    f.game->cornerSource = &flag.transform();
    f.game->state = CORNER;
    f.game->timeToChangeState = -1.0f;
    f.Step(1);
    ASSERT_EQ(f.game->state, CORNER_CHASING);
    EXPECT_EQ(keeper.state, keeper_state::GO_ORIGIN) << "held in " << held;
    EXPECT_VEC_NEAR(f.BallPos(), flag.transform().position(), 1e-4f);
  }
}

TEST(FullTime, NoGoalCountsAfterTheWhistle) {
  MatchFixture f;
  GoalKeeper_Script& keeper = f.AddKeeper("GoalKeeper_Oponent", {0.0f, 0.0f, 40.0f});
  GameObject& mouth = f.scene.CreateObject("Goal mouth");
  auto& goal = mouth.AddComponent<Goal_Script>();
  goal.goalKeeper = &keeper.gameObject();
  f.BeginInPlay();
  Collider* ballCollider = f.ballObject->GetComponent<SphereCollider>();
  goal.OnTriggerEnter(*ballCollider);
  EXPECT_EQ(f.game->score_local, 1) << "before the whistle it counts";
  f.game->state = PLAYING;
  f.game->ballDead = false;
  f.game->bFirstHalf = 3;
  goal.OnTriggerEnter(*ballCollider);
  EXPECT_EQ(f.game->score_local, 1);
  EXPECT_EQ(f.game->state, PLAYING);
}

TEST(PassThroughBodies, ADeadBallMissesPlayersButNotWalls) {
  HeadlessDriver driver;
  Runtime& rt = driver.runtime();
  Scene& scene = rt.CreateScene("Physics");
  rt.physics().gravity = Vec3(0.0f);
  GameObject& ball = scene.CreateObject("Ball");
  ball.AddComponent<SphereCollider>().radius = 0.2f;
  auto& body = ball.AddComponent<Rigidbody>();
  body.collidesWithBodies = false;
  GameObject& player = scene.CreateObject("Player");
  player.transform().SetPosition({0.0f, 0.0f, 2.0f});
  player.AddComponent<CapsuleCollider>();
  player.AddComponent<Rigidbody>().SetKinematic(true);
  GameObject& wall = scene.CreateObject("Wall");
  wall.transform().SetPosition({0.0f, 0.0f, 6.0f});
  wall.AddComponent<BoxCollider>().size = {4.0f, 4.0f, 0.3f};
  body.SetVelocity({0.0f, 0.0f, 5.0f});
  driver.Step(40);  // through the player at z 2, stopped by the wall at z 6
  EXPECT_GT(ball.transform().position().z, 3.0f);
  EXPECT_LT(ball.transform().position().z, 5.9f);
  body.collidesWithBodies = true;
  ball.transform().SetPosition({0.0f, 0.0f, -1.0f});
  body.SetVelocity({0.0f, 0.0f, 5.0f});
  driver.Step(40);
  EXPECT_LT(ball.transform().position().z, 1.6f) << "a live ball meets the player";
}

}  // namespace
}  // namespace kb::statetest
