// How the match plays on the real scene: a ball never stays on a player's
// head, and the figures the simulate command reports read the match itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/match_tuning.hpp"
#include "content/pitch_layout.hpp"
#include "content/match_scene.hpp"
#include "content/scenes.hpp"
#include "match/GoalKeeper_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "match/Walls_Script.hpp"
#include "platform/driver.hpp"
#include "sim/autopilot.hpp"
#include "sim/play_measures.hpp"

namespace kb {
namespace {

namespace t = content::tuning;

// The match scene, kicked off and then held in a throw-in whose set-up never
// comes (its hold-off is long), so nothing but physics moves the ball and every
// player stands still in the state the test gives it.
struct HeldMatch {
  HeadlessDriver driver{11};
  Runtime& rt = driver.runtime();
  InGameState_Script* match = nullptr;
  Sphere* ball = nullptr;
  Rigidbody* ballBody = nullptr;

  explicit HeldMatch(sim::Autopilot* pilot = nullptr) : pilot_(pilot) {
    content::InstallGame(rt);
    if (pilot) rt.AddInputSource(pilot);
    EXPECT_TRUE(rt.LoadSceneNow(content::kMatchSceneName));
    driver.Step(2);
    match = rt.MainCamera()->GetComponent<InGameState_Script>();
    ball = match->sphere;
    ballBody = ball->GetComponent<Rigidbody>();
    Hold();
  }
  ~HeldMatch() {
    if (pilot_) rt.RemoveInputSource(pilot_);
  }
  void Hold() {
    match->state = THROW_IN;
    match->timeToChangeState = 1000.0f;
    ball->owner = nullptr;
    for (auto* list : {&match->players, &match->oponents})
      for (GameObject* o : *list) o->GetComponent<Player_Script>()->state = player_state::THROW_IN;
  }
  Player_Script& Player(int side, int index) {
    return *(side == 0 ? match->players : match->oponents)[static_cast<std::size_t>(index)]
                ->GetComponent<Player_Script>();
  }
  // The ball loose and at rest at `p`.
  void DropAt(Vec3 p) {
    ballBody->SetKinematic(false);
    ball->transform().SetPosition(p);
    ballBody->SetVelocity(Vec3(0.0f));
    ballBody->SetAngularVelocity(Vec3(0.0f));
  }
  // Seconds, from now, that the ball stays above 1 unit.
  float SecondsUp(float limit) {
    float up = 0.0f;
    while (up < limit && ball->transform().position().y > 1.0f) {
      driver.Step();
      up += rt.deltaTime();
    }
    return up;
  }

 private:
  sim::Autopilot* pilot_ = nullptr;
};

// Nothing in the scene keeps a ball on a standing player's or keeper's head:
// dropped at rest on top of the capsule, dead centre or off it, it comes off
// at once.
TEST(PerchedBall, ComesOffAStandingPlayersOrKeepersHeadWithinASecond) {
  for (bool keeper : {false, true})
    for (Vec3 offset : {Vec3(0.0f), Vec3(0.01f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, -0.05f), Vec3(0.2f, 0.0f, 0.1f)}) {
      SCOPED_TRACE(std::string(keeper ? "keeper" : "player") + " offset " + std::to_string(offset.x) + ", " +
                   std::to_string(offset.z));
      HeldMatch m;
      Transform& body = keeper ? m.match->keeper->transform() : m.Player(0, 5).transform();
      if (keeper) m.match->keeper->GetComponent<GoalKeeper_Script>()->state = keeper_state::GOAL_KICK;  // stands
      const float top = keeper ? t::kKeeperCentreY + t::kKeeperHeight * 0.5f : t::kPlayerHeight;
      m.DropAt(body.position() + Vec3(0.0f, top + t::kBallRadius, 0.0f) + offset);
      EXPECT_LT(m.SecondsUp(5.0f), 1.0f);
    }
}

// The autopilot treats a high ball as a person would: it waits where the ball
// comes down instead of running under it, and then takes it at its feet. (Run
// at its ground point with full stick, the player ends up under the ball and
// keeps it balanced on its head.)
TEST(PerchedBall, AutopilotWaitsForAHighBallAndTakesItAtItsFeet) {
  for (Vec3 drop : {Vec3(0.0f, 4.5f, 0.0f), Vec3(0.3f, 5.0f, 0.2f), Vec3(-2.0f, 6.0f, 1.0f), Vec3(1.5f, 5.0f, -3.0f)}) {
    SCOPED_TRACE(std::to_string(drop.x) + ", " + std::to_string(drop.y) + ", " + std::to_string(drop.z));
    sim::Autopilot pilot(5);
    HeldMatch m(&pilot);
    // Only the user's side plays: no opponent may chase.
    for (GameObject* o : m.match->oponents) o->GetComponent<Player_Script>()->timeToBeSelectable = 1000.0f;
    Player_Script& me = m.Player(0, 5);
    me.state = player_state::CONTROLLING;
    me.timeToBeSelectable = -1.0f;  // past the first second's window
    m.ball->inputPlayer = m.ball->lastCandidatePlayer = &me.gameObject();
    m.DropAt(me.transform().position() + drop);
    m.match->state = PLAYING;
    sim::PlayMeasures measures;
    bool taken = false;
    for (int frame = 0; frame < 4 * 60 && !taken; ++frame) {
      m.driver.Step();
      measures.AfterFrame(*m.match, *m.ball, m.rt.deltaTime());
      taken = m.ball->owner && m.ball->owner->CompareTag("PlayerTeam1");
    }
    EXPECT_TRUE(taken);
    EXPECT_EQ(measures.figures().perchedSeconds, 0.0) << "the ball came down on its head";
  }
}

// The game's highest balls out of play stay inside the boards and their catch
// net, so the ball is at hand for the restart.
TEST(Stadium, LoftedBallsOutOfPlayStayInsideTheBoards) {
  const content::PitchLayout& P = content::kPitch;
  const struct {
    const char* what;
    Vec3 from, velocity;
  } launches[] = {
      {"shot lifted high over the touchline", {0.0f, 0.2f, 0.0f}, {30.0f, 10.0f, 0.0f}},
      {"shot lifted high over the goal line", {10.0f, 0.2f, 20.0f}, {0.0f, 10.0f, 30.0f}},
      {"corner kick over the far touchline", {P.halfWidth, 0.2f, P.halfLength}, {-20.0f, 9.4f, -2.0f}},
      {"long goal kick", {0.0f, 0.2f, -34.0f}, {3.0f, 8.6f, 34.0f}},
      // Shots striking the crossbar at every height around it, hard and lifted.
      {"shot under the bar", {1.0f, 2.2f, P.halfLength - 12.0f}, {0.0f, 2.0f, 32.0f}},
      {"shot at the bar's middle", {1.0f, 2.3f, P.halfLength - 12.0f}, {0.0f, 3.6f, 32.0f}},
      {"shot at the bar's top", {1.0f, 2.5f, P.halfLength - 12.0f}, {0.0f, 3.7f, 32.0f}},
      {"lifted shot onto the bar", {1.0f, 0.2f, P.halfLength - 12.0f}, {0.0f, 10.0f, 30.0f}},
      {"shot at the post", {P.goalHalfWidth + 0.06f, 1.0f, P.halfLength - 12.0f}, {0.0f, 1.5f, 32.0f}},
  };
  for (const auto& l : launches) {
    HeldMatch m;
    m.DropAt(l.from);
    m.ballBody->SetVelocity(l.velocity);
    float farX = 0.0f, farZ = 0.0f, high = 0.0f;
    for (int frame = 0; frame < 6 * 60; ++frame) {
      m.driver.Step();
      const Vec3 b = m.ball->transform().position();
      farX = std::max(farX, std::fabs(b.x));
      farZ = std::max(farZ, std::fabs(b.z));
      high = std::max(high, b.y);
    }
    EXPECT_LT(farX, P.halfWidth + t::kBoardDistance) << l.what;
    EXPECT_LT(farZ, P.halfLength + t::kBoardDistance) << l.what;
    EXPECT_LT(high, t::kCatchNetHeight - 2.0f) << l.what << ": over the catch net";
    EXPECT_LT(high, t::kLineVolumeHeight) << l.what << ": over the line volumes";
  }
}

// Players walk into the boards and the goal nets and stop there; a carried
// ball cannot be dribbled through a net from behind.
TEST(Stadium, PlayersAndACarriedBallStopAtTheBoardsAndTheNets) {
  const content::PitchLayout& P = content::kPitch;
  struct Case {
    const char* what;
    Vec3 from;
    float yaw;  // 0 = +z
    bool carries;
  };
  const float behindGoal = P.halfLength + P.goalDepth + 1.0f;
  for (const Case& c : {Case{"into the side boards", {P.halfWidth + 3.0f, 0.0f, 0.0f}, 90.0f, false},
                        Case{"into the end boards", {10.0f, 0.0f, P.halfLength + 3.5f}, 0.0f, false},
                        Case{"through the back net", {0.5f, 0.0f, behindGoal}, 180.0f, true},
                        Case{"through the side net", {P.goalHalfWidth + 1.5f, 0.0f, P.halfLength + 1.0f}, 270.0f, true}}) {
    HeldMatch m;
    Player_Script& p = m.Player(1, 3);
    p.transform().SetPosition(c.from);
    p.transform().SetRotation(EulerDegrees({0.0f, c.yaw, 0.0f}));
    // Held, so that no line calls the carried ball out behind the goal line:
    // only the walls act.
    m.match->state = KICK_OFF;
    const int before = m.match->score_local + m.match->score_visiting;
    for (int frame = 0; frame < 3 * 60; ++frame) {
      p.state = player_state::GO_ORIGIN;  // keeps walking straight on
      p.initialPosition = p.transform().position() + p.transform().forward() * 10.0f;
      if (c.carries) m.ball->owner = &p.gameObject();
      m.driver.Step();
    }
    const Vec3 at = p.transform().position();
    EXPECT_LT(std::fabs(at.x), P.halfWidth + t::kBoardDistance - 0.15f) << c.what;
    EXPECT_LT(std::fabs(at.z), P.halfLength + t::kBoardDistance - 0.15f) << c.what;
    if (c.carries) {
      const Vec3 b = m.ball->transform().position();
      const bool inGoal = std::fabs(b.x) < P.goalHalfWidth && b.z > P.halfLength && b.z < P.halfLength + P.goalDepth;
      EXPECT_FALSE(inGoal) << c.what << ": the ball went through the net";
      EXPECT_FALSE(std::fabs(at.x) < P.goalHalfWidth && at.z > P.halfLength && at.z < P.halfLength + P.goalDepth)
          << c.what << ": the player went through the net";
      EXPECT_EQ(m.match->score_local + m.match->score_visiting, before) << c.what;
    }
  }
}

// Wherever a player stands, in the open or at any board, net or post, the
// walls leave it where the one-by-one test of every wall puts it: the quick
// pass over people in the open never spares anyone a wall touches.
TEST(Stadium, WallsMovePeopleWhereverEveryWallWouldSoAnywhereOnTheGround) {
  const content::PitchLayout& P = content::kPitch;
  HeldMatch m;
  auto* walls = m.rt.FindObjectOfType<Walls_Script>();
  ASSERT_NE(walls, nullptr);
  Player_Script& p = m.Player(0, 4);
  const float reach = walls->playerRadius;
  // A coarse grid over the whole ground, and lines just either side of where
  // each wall starts to touch a player.
  std::vector<float> xs, zs;
  const float xEdge = P.halfWidth + t::kBoardDistance + 2.0f;
  const float zEdge = P.halfLength + t::kBoardDistance + 2.0f;
  for (float x = -xEdge; x <= xEdge; x += 0.5f) xs.push_back(x);
  for (float z = -zEdge; z <= zEdge; z += 0.5f) zs.push_back(z);
  for (const Collider* wall : walls->walls) {
    const Bounds b = wall->bounds();
    for (float d : {-0.01f, 0.01f}) {
      xs.insert(xs.end(), {b.min().x - reach + d, b.max().x + reach + d});
      zs.insert(zs.end(), {b.min().z - reach + d, b.max().z + reach + d});
    }
  }
  int pushed = 0, checked = 0;
  for (float x : xs) {
    for (float z : zs) {
      const Vec3 at(x, 0.0f, z);
      p.transform().SetPosition(at);
      walls->LateUpdate();
      const Vec3 expected = walls->PushedOut(at, reach, at.y, at.y + walls->playerHeight);
      const Vec3 got = p.transform().position();
      ++checked;
      if (got != at) ++pushed;
      if (got != expected) {
        ADD_FAILURE() << "at (" << x << ", " << z << "): moved to (" << got.x << ", " << got.z << "), every wall says ("
                      << expected.x << ", " << expected.z << ")";
        return;
      }
    }
  }
  // The grid reaches every wall: many places are pushed, most are not.
  EXPECT_GT(pushed, 500);
  EXPECT_GT(checked - pushed, checked / 2);
}

// ---------------------------------------------------------------- the lines

// The lines call the ball out by where it is, once a frame: beyond a line
// anywhere up to the boards (past the line volumes too, as a ball rebounding
// off the boards is), over the bar, behind the net; the goal itself and the
// line are not out.
TEST(LineJudge, CallsTheBallOutByWhereItIs) {
  const content::PitchLayout& P = content::kPitch;
  const float r = t::kBallRadius;
  const struct {
    const char* what;
    Vec3 at, velocity;
    InGameState expected;
  } cases[] = {
      {"rebounding off the side boards, past the touchline volume", {P.halfWidth + 4.0f, r, 5.0f}, {-3.0f, 0.0f, 0.0f}, THROW_IN},
      {"beyond the far touchline", {-(P.halfWidth + r + 0.05f), r, -20.0f}, {-1.0f, 0.0f, 0.0f}, THROW_IN},
      {"behind the goal line past its volume, by the corner", {P.halfWidth + 1.5f, r, P.halfLength + 4.3f}, {0.0f, 0.0f, 1.0f}, CORNER},
      {"wide of the post", {P.goalHalfWidth + 0.5f, r, -(P.halfLength + r + 0.1f)}, {0.0f, 0.0f, -2.0f}, CORNER},
      {"over the bar", {0.0f, P.goalHeight + 1.0f, P.halfLength + 0.5f}, {0.0f, 0.0f, 2.0f}, CORNER},
      {"behind the net", {0.5f, r, P.halfLength + P.goalDepth + 1.0f}, {0.0f, 0.0f, 1.0f}, CORNER},
      {"on the touchline", {P.halfWidth + r - 0.05f, r, 0.0f}, {0.0f, 0.0f, 0.0f}, PLAYING},
      {"in the goal", {0.0f, 0.5f, P.halfLength + 0.6f}, {0.0f, 0.0f, 1.0f}, GOAL},
  };
  for (const auto& c : cases) {
    HeldMatch m;
    m.match->state = PLAYING;
    m.match->timeToChangeState = -1.0f;
    m.driver.Step();  // open play resumes: everyone positions again
    m.DropAt(c.at);
    m.ballBody->useGravity = false;
    m.ballBody->SetVelocity(c.velocity);
    m.driver.Step(2);
    EXPECT_EQ(m.match->state, c.expected) << c.what;
  }
}

// A throw-in goes into the pitch even when the thrower's nearest team-mate
// stands beyond the line: the thrower turns in from the line, and the ball it
// throws is in play.
TEST(LineJudge, AThrowInGoesIntoThePitch) {
  const content::PitchLayout& P = content::kPitch;
  HeldMatch m;
  Player_Script& home = m.Player(0, 3);
  Player_Script& taker = m.Player(1, 4);
  Player_Script& beyond = m.Player(1, 5);
  m.match->SetLastTouched(&home.gameObject());
  m.match->state = PLAYING;
  m.match->timeToChangeState = -1.0f;
  m.DropAt({P.halfWidth + 0.5f, t::kBallRadius, 0.0f});
  auto arrange = [&] {
    if (m.match->state != THROW_IN) return;
    for (std::size_t i = 0; i < m.match->oponents.size(); ++i)
      m.match->oponents[i]->transform().SetPosition({-12.0f, 0.0f, -30.0f + 2.0f * static_cast<float>(i)});
    taker.transform().SetPosition({P.halfWidth - 1.0f, 0.0f, 0.5f});
    beyond.transform().SetPosition({P.halfWidth + 3.0f, 0.0f, -3.0f});  // out by the boards, along the line
  };
  for (int frame = 0; frame < 3 * 60 && m.match->state != THROW_IN_CHASING; ++frame) {
    arrange();
    m.driver.Step();
  }
  ASSERT_EQ(m.match->state, THROW_IN_CHASING);
  ASSERT_EQ(m.match->candidateToThrowIn(), &taker.gameObject());
  EXPECT_LT(taker.transform().forward().x, -0.3f) << "faces into the pitch, not along or over the line";
  for (int frame = 0; frame < 8 * 60 && m.match->state != PLAYING; ++frame) m.driver.Step();
  ASSERT_EQ(m.match->state, PLAYING);
  m.driver.Step(30);
  EXPECT_LT(m.ball->transform().position().x, P.halfWidth) << "the throw went into the pitch";
  EXPECT_NE(m.match->state, THROW_IN) << "not thrown out again";
}

// ---------------------------------------------------------------- the figures

// Each figure follows the match field it reads: set the field in the real
// scene and the figure moves with it. A figure read from anything the match
// does not keep up to date would stay at its start value here.
struct Measured : HeldMatch {
  sim::PlayMeasures measures;
  void Run(int frames, const std::function<void()>& beforeEachFrame = {}) {
    for (int i = 0; i < frames; ++i) {
      if (beforeEachFrame) beforeEachFrame();
      driver.Step();
      measures.AfterFrame(*match, *ball, rt.deltaTime());
    }
  }
  // Frames seen by the measures with nothing moving in between: what they
  // count then is read from the fields the test set.
  void Read(int frames) {
    for (int i = 0; i < frames; ++i) measures.AfterFrame(*match, *ball, 1.0f / 60.0f);
  }
  const sim::PlayFigures& figures() const { return measures.figures(); }
};

TEST(PlayFigures, CarriersLowestStaminaPerSide) {
  Measured m;
  Player_Script& home = m.Player(0, 2);
  Player_Script& away = m.Player(1, 7);
  home.stamina = 20.0f;
  m.ball->owner = &home.gameObject();
  m.Run(1);
  away.stamina = 30.0f;
  m.ball->owner = &away.gameObject();
  m.Run(1);
  EXPECT_NEAR(m.figures().staminaMin[0], 20.0f, 0.1f);
  EXPECT_NEAR(m.figures().staminaMin[1], 30.0f, 0.1f);
}

TEST(PlayFigures, KeeperAwayCountsOpenPlayOnlyAndPerKeeper) {
  Measured m;
  Transform& keeper = m.match->keeper->transform();
  const Vec3 away{0.0f, 0.0f, -content::kPitch.halfLength + 25.0f};
  m.Run(30, [&] { keeper.SetPosition(away); });  // a restart: not counted
  EXPECT_EQ(m.figures().keeperAwaySeconds[0], 0.0);
  m.match->state = PLAYING;
  m.Run(60, [&] { keeper.SetPosition(away); });
  EXPECT_NEAR(m.figures().keeperAwaySeconds[0], 1.0, 0.02);
  EXPECT_EQ(m.figures().keeperAwaySeconds[1], 0.0);
}

TEST(PlayFigures, PerchedBallAndItsLongestStretch) {
  Measured m;
  Player_Script& p = m.Player(0, 5);
  const Vec3 head = p.transform().position() + Vec3(0.0f, t::kPlayerHeight + t::kBallRadius, 0.0f);
  m.Run(30, [&] { m.DropAt(head); });
  m.Run(10, [&] { m.DropAt(head + Vec3(3.0f, 0.0f, 0.0f)); });  // in the air beside it: not perched
  m.Run(15, [&] { m.DropAt(head); });
  EXPECT_NEAR(m.figures().perchedSeconds, 0.75, 0.02);
  EXPECT_NEAR(m.figures().perchedLongestSeconds, 0.5, 0.02);
}

TEST(PlayFigures, ShotsOnTargetAndSavesFollowTheScoreAndTheKeepers) {
  Measured m;
  m.match->state = PLAYING;
  // A home shot that goes in: the score moves.
  m.measures.ShotReleased(0);
  m.match->score_local += 1;
  m.Run(1);
  // An away shot the home keeper catches.
  m.measures.ShotReleased(1);
  m.match->keeper->GetComponent<GoalKeeper_Script>()->state = keeper_state::GET_BALL_DOWN;
  m.Run(1);
  // A home shot a field player takes: off target.
  m.measures.ShotReleased(0);
  m.ball->owner = m.match->oponents[0];
  m.Run(1);
  EXPECT_EQ(m.figures().shotsOnTarget[0], 1);
  EXPECT_EQ(m.figures().shotsOnTarget[1], 1);
  EXPECT_EQ(m.figures().saves[0], 1);
  EXPECT_EQ(m.figures().saves[1], 0);
}

// The restart's side follows the last touch of the live ball, including a
// touch in the very frame the ball goes out: the contact of the physics step
// that carries the ball over the line comes before the line's call, so the
// match counts it, and so must the figure. Here a home player heads the ball
// over the touchline after an opponent had it: the throw is the opponents',
// which is right; only a home taker is a wrong-side restart.
TEST(PlayFigures, WrongSideRestartsCountATouchInTheFrameTheBallGoesOut) {
  const content::PitchLayout& P = content::kPitch;
  for (bool forceHomeTaker : {false, true}) {
    SCOPED_TRACE(forceHomeTaker ? "home taker forced" : "the match's own taker");
    Measured m;
    Player_Script& opponent = m.Player(1, 4);
    Player_Script& header = m.Player(0, 6);
    // A frame of open play with the opponent's touch, the ball in the air
    // well inside the lines.
    m.match->SetLastTouched(&opponent.gameObject());
    m.match->state = PLAYING;
    m.match->timeToChangeState = -1.0f;
    m.DropAt({0.0f, 10.0f, 20.0f});
    m.Run(1);
    // The ball at head height just inside the line, moving out; the home
    // player, standing, touches it from behind.
    const float bx = P.halfWidth + t::kBallRadius - 0.1f;
    header.state = player_state::THROW_IN;
    header.transform().SetPosition({bx - t::kBallRadius - t::kPlayerRadius + 0.05f, 0.0f, 10.0f});
    header.transform().SetRotation(EulerDegrees({0.0f, 90.0f, 0.0f}));
    header.temporallyUnselectable = false;
    m.DropAt({bx, 1.5f, 10.0f});
    m.ballBody->SetVelocity({12.0f, 0.0f, 0.0f});
    // Out within a few frames; the header's touch lands in the frame of the call.
    const GameObject* touchBeforeOut = nullptr;
    for (int frame = 0; frame < 10 && m.match->state == PLAYING; ++frame) {
      touchBeforeOut = m.match->lastTouched();
      m.Run(1);
    }
    ASSERT_EQ(m.match->state, THROW_IN);
    ASSERT_EQ(touchBeforeOut, &opponent.gameObject()) << "the touch came before the frame of the call";
    ASSERT_EQ(m.match->lastTouched(), &header.gameObject()) << "the frame of the call holds the touch";
    if (forceHomeTaker) {
      m.match->SetCandidateToThrowIn(&m.Player(0, 2).gameObject());
      m.match->state = THROW_IN_CHASING;
      m.match->timeToChangeState = 1000.0f;
      m.Run(1);
    } else {
      m.Run(150);  // the 2-second hold-off, then the set-up picks the taker
      ASSERT_NE(m.match->candidateToThrowIn(), nullptr);
      EXPECT_TRUE(m.match->candidateToThrowIn()->CompareTag("OponentTeam"));
    }
    EXPECT_EQ(m.figures().wrongSideRestarts, forceHomeTaker ? 1 : 0);
  }
}

TEST(PlayFigures, LongestStoppageIsTheLongestPhaseOtherThanPlaying) {
  Measured m;
  m.Run(90);  // the held throw-in
  m.match->state = PLAYING;
  m.match->timeToChangeState = 0.0f;
  m.Run(200);
  EXPECT_EQ(m.figures().longestStopPhase, THROW_IN);
  EXPECT_NEAR(m.figures().longestStopSeconds, 1.5, 0.05);
}

// A dead ball's touches: the contacts the match refused, and a last toucher
// that moved while the ball was dead (a touch the rules let through); the two
// add up. Touches of a live ball count for nothing.
TEST(PlayFigures, DeadBallTouchesAddRefusedContactsAndALastTouchMovedWhileDead) {
  Measured m;  // held in a throw-in: the ball is dead once the flag says so
  GameObject& a = m.Player(0, 2).gameObject();
  GameObject& b = m.Player(1, 3).gameObject();
  m.match->ballDead = false;
  m.match->SetLastTouched(&a);
  m.Read(1);
  m.match->SetLastTouched(&b);
  m.Read(1);
  EXPECT_EQ(m.figures().deadBallTouches, 0) << "a live ball";
  m.match->ballDead = true;
  m.Read(3);
  EXPECT_EQ(m.figures().deadBallTouches, 0) << "dead, untouched";
  m.match->SetLastTouched(&a);
  m.Read(3);
  EXPECT_EQ(m.figures().deadBallTouches, 1) << "the last toucher moved once";
  m.match->deadBallTouches += 2;
  m.Read(1);
  EXPECT_EQ(m.figures().deadBallTouches, 3) << "and two contacts refused";
  m.match->ballDead = false;
  m.match->SetLastTouched(&b);
  m.Read(1);
  EXPECT_EQ(m.figures().deadBallTouches, 3) << "live again";
}

// Off-ball field players in a waiting state count, per side and summed over
// the players, in open play only; the carrier and anyone playing do not.
TEST(PlayFigures, FrozenTimeCountsWaitingPlayersOffTheBallInOpenPlay) {
  Measured m;
  for (auto* list : {&m.match->players, &m.match->oponents})
    for (GameObject* o : *list) o->GetComponent<Player_Script>()->state = player_state::MOVE_AUTOMATIC;
  m.Player(0, 2).state = player_state::RESTING;
  m.Player(0, 3).state = player_state::THROW_IN;
  m.Player(0, 4).state = player_state::KICK_OFFER;  // the carrier: not counted
  m.ball->owner = &m.Player(0, 4).gameObject();
  m.Player(1, 5).state = player_state::CORNER_KICK;
  m.Player(1, 6).state = player_state::STOLE_BALL;
  m.Read(30);  // the throw-in's hold-off: not open play
  EXPECT_EQ(m.figures().openPlaySeconds, 0.0);
  EXPECT_EQ(m.figures().frozenSeconds[0], 0.0);
  m.match->state = PLAYING;
  m.Read(60);
  EXPECT_NEAR(m.figures().openPlaySeconds, 1.0, 1e-3);
  EXPECT_NEAR(m.figures().frozenSeconds[0], 2.0, 1e-3);
  EXPECT_NEAR(m.figures().frozenSeconds[1], 1.0, 1e-3);
}

// Where the ball and the people are: out of bounds (the whole ball over a
// line, not in a goal, in open play), outside the stadium (beyond the boards
// or over the catch net, anyone, in any phase) and the ball's highest point.
TEST(PlayFigures, BoundsStadiumAndHeightFollowWhereTheBallAndPeopleAre) {
  const content::PitchLayout& P = content::kPitch;
  const float r = t::kBallRadius, boardX = P.halfWidth + t::kBoardDistance, boardZ = P.halfLength + t::kBoardDistance;
  const struct {
    const char* what;
    InGameState phase;
    Vec3 ball;
    int person;  // -1 nobody moved; else index into the home players, 10 the away keeper
    Vec3 at;
    double outOfBounds;
    int outside;
  } frames[] = {
      {"on the pitch", PLAYING, {0.0f, r, 0.0f}, -1, {}, 0, 0},
      {"on the touchline", PLAYING, {P.halfWidth + r - 0.01f, r, 0.0f}, -1, {}, 0, 0},
      {"over the touchline", PLAYING, {P.halfWidth + r + 0.01f, r, 0.0f}, -1, {}, 1, 0},
      {"over the goal line, wide", PLAYING, {P.goalHalfWidth + 1.0f, r, -(P.halfLength + r + 0.1f)}, -1, {}, 1, 0},
      {"in the goal", PLAYING, {0.0f, 0.5f, P.halfLength + 1.0f}, -1, {}, 0, 0},
      {"over the bar", PLAYING, {0.0f, P.goalHeight + 1.0f, P.halfLength + 1.0f}, -1, {}, 1, 0},
      {"over the touchline, play stopped", THROW_IN, {P.halfWidth + 1.0f, r, 0.0f}, -1, {}, 0, 0},
      {"the ball beyond the boards", THROW_IN, {boardX + 0.5f, r, 0.0f}, -1, {}, 0, 1},
      {"the ball over the catch net", THROW_IN, {0.0f, t::kCatchNetHeight + 0.5f, 0.0f}, -1, {}, 0, 1},
      {"a player beyond the side boards", PLAYING, {0.0f, r, 0.0f}, 3, {boardX + 0.1f, 0.0f, 0.0f}, 0, 1},
      {"a player beyond the end boards", PLAYING, {0.0f, r, 0.0f}, 7, {0.0f, 0.0f, -(boardZ + 0.1f)}, 0, 1},
      {"the away keeper behind its goal", PLAYING, {0.0f, r, 0.0f}, 10, {0.0f, 0.0f, boardZ + 0.1f}, 0, 1},
      {"a player by the boards", PLAYING, {0.0f, r, 0.0f}, 3, {boardX - 0.1f, 0.0f, boardZ - 0.1f}, 0, 0},
  };
  for (const auto& f : frames) {
    SCOPED_TRACE(f.what);
    Measured m;
    m.match->state = f.phase;
    m.ball->transform().SetPosition(f.ball);
    if (f.person >= 0) {
      GameObject* o = f.person == 10 ? m.match->keeper_oponent : m.match->players[static_cast<std::size_t>(f.person)];
      o->transform().SetPosition(f.at);
    }
    m.Read(2);
    EXPECT_NEAR(m.figures().outOfBoundsSeconds, f.outOfBounds * 2.0 / 60.0, 1e-4);
    EXPECT_NEAR(m.figures().outOfBoundsLongestSeconds, f.outOfBounds * 2.0 / 60.0, 1e-4);
    EXPECT_EQ(m.figures().outsideStadiumFrames, f.outside * 2);
  }
  // Stretches out of bounds: the longest is the longest run of frames.
  Measured m;
  m.match->state = PLAYING;
  for (const auto& [x, frameCount] : {std::pair{P.halfWidth + 1.0f, 3}, {0.0f, 1}, {P.halfWidth + 1.0f, 5}, {0.0f, 1}}) {
    m.ball->transform().SetPosition({x, 3.0f + static_cast<float>(frameCount), 0.0f});
    m.Read(frameCount);
  }
  EXPECT_NEAR(m.figures().outOfBoundsSeconds, 8.0 / 60.0, 1e-4);
  EXPECT_NEAR(m.figures().outOfBoundsLongestSeconds, 5.0 / 60.0, 1e-4);
  EXPECT_NEAR(m.figures().ballMaxHeight, 8.0f, 1e-4f) << "the highest of the ball's heights";
}

// Once full time is called every change of either score counts; before it
// goals are goals.
TEST(PlayFigures, LateScoreChangesCountOnlyAfterTheFinalWhistle) {
  Measured m;
  m.match->score_local = 1;
  m.Read(1);
  m.match->score_visiting = 1;
  m.Read(1);
  EXPECT_EQ(m.figures().lateScoreChanges, 0) << "before full time";
  m.match->bFirstHalf = 3;
  m.Read(2);
  EXPECT_EQ(m.figures().lateScoreChanges, 0) << "the whistle itself";
  m.match->score_visiting = 2;
  m.Read(1);
  m.match->score_local = 2;
  m.match->score_visiting = 3;
  m.Read(3);
  EXPECT_EQ(m.figures().lateScoreChanges, 3);
}

}  // namespace
}  // namespace kb
