// The whole match scene, headless: its structure, the ball tuning against the
// restart forces, and a match played by the autopilot.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "content/match_scene.hpp"
#include "content/pitch_pieces.hpp"
#include "content/match_tuning.hpp"
#include "content/pitch_layout.hpp"
#include "content/scenes.hpp"
#include "match/Banda_Script.hpp"
#include "match/Corner_Script.hpp"
#include "match/GoalKeeperJump.hpp"
#include "match/GoalKeeperJump_Down.hpp"
#include "match/GoalKeeper_Script.hpp"
#include "match/Goal_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "platform/driver.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "presentation/GameManager.hpp"
#include "sim/autopilot.hpp"

namespace kb {
namespace {

namespace t = content::tuning;
constexpr const content::PitchLayout& P = content::kPitch;

InGameState_Script* Match(Runtime& rt) {
  GameObject* cam = rt.MainCamera();
  return cam ? cam->GetComponent<InGameState_Script>() : nullptr;
}

class MatchScene : public ::testing::Test {
 protected:
  void SetUp() override {
    content::InstallGame(driver.runtime());
    ASSERT_TRUE(driver.runtime().LoadSceneNow(content::kMatchSceneName));
  }
  HeadlessDriver driver{7};
};

TEST(MatchSceneRegistry, OpensUnderBothSpellingsAtItsBuildIndex) {
  for (const char* name : {"Football_Match", "Football_match"}) {
    HeadlessDriver d;
    content::InstallGame(d.runtime());
    ASSERT_TRUE(d.runtime().LoadSceneNow(name)) << name;
    ASSERT_NE(Match(d.runtime()), nullptr) << name;
    EXPECT_EQ(d.runtime().activeScene()->buildIndex(), content::kMatchBuildIndex);
  }
  HeadlessDriver d;
  content::InstallGame(d.runtime());
  EXPECT_FALSE(d.runtime().LoadSceneNow("football_match"));  // names are exact
}

TEST_F(MatchScene, FieldsBothSidesWithEveryClipAndTheSceneReferences) {
  Runtime& rt = driver.runtime();
  driver.Step();
  const auto home = rt.FindGameObjectsWithTag("PlayerTeam1");
  const auto away = rt.FindGameObjectsWithTag("OponentTeam");
  ASSERT_EQ(static_cast<int>(home.size()), t::kPlayersPerSide);
  ASSERT_EQ(static_cast<int>(away.size()), t::kPlayersPerSide);
  std::set<TypePlayer> roles;
  for (const auto* list : {&home, &away})
    for (GameObject* o : *list) {
      auto* p = o->GetComponent<Player_Script>();
      ASSERT_NE(p, nullptr) << o->name;
      auto* anim = o->GetComponent<Animation>();
      ASSERT_NE(anim, nullptr);
      for (const auto& clip : t::kFieldPlayerClips) EXPECT_TRUE(anim->HasClip(clip.name)) << o->name << " " << clip.name;
      // The step-back ends when its clip stops: it must not loop.
      for (const AnimationClip& c : anim->clips()) {
        if (c.name == "jump_backwards_bucle") {
          EXPECT_FALSE(c.loop);
        }
      }
      EXPECT_NE(o->GetComponent<CapsuleCollider>(), nullptr);
      ASSERT_NE(o->GetComponent<Rigidbody>(), nullptr);
      EXPECT_TRUE(o->GetComponent<Rigidbody>()->isKinematic());
      EXPECT_EQ(o->GetComponent<FigureRenderer>()->rig, "player");
      EXPECT_NE(p->sphere, nullptr);
      EXPECT_NE(p->inGame, nullptr);
      EXPECT_NE(p->headTransform, nullptr);
      EXPECT_NE(p->hand_bone, nullptr);
      ASSERT_NE(p->goalPosition, nullptr);
      // Each side attacks the other side's goal.
      EXPECT_EQ(p->goalPosition->position().z > 0.0f, o->CompareTag("PlayerTeam1"));
      // Kick-off positions in the own half; scale 1 (the rules measure in local frames).
      EXPECT_EQ(p->resetPosition.z < 0.0f, o->CompareTag("PlayerTeam1")) << o->name;
      EXPECT_EQ(o->transform().lossyScale(), Vec3(1.0f));
      roles.insert(p->type);
    }
  EXPECT_EQ(roles.size(), 3u);

  for (const char* tag : {"GoalKeeper", "GoalKeeper_Oponent"}) {
    GameObject* k = rt.FindWithTag(tag);
    ASSERT_NE(k, nullptr);
    auto* keeper = k->GetComponent<GoalKeeper_Script>();
    ASSERT_NE(keeper, nullptr);
    for (const auto& clip : t::kKeeperClips) EXPECT_TRUE(k->GetComponent<Animation>()->HasClip(clip.name)) << clip.name;
    EXPECT_NE(keeper->sphere, nullptr);
    EXPECT_NE(keeper->hand_bone, nullptr);
    EXPECT_NE(keeper->centro_campo, nullptr);
    EXPECT_NE(keeper->capsuleCollider, nullptr);
    EXPECT_EQ(k->GetComponent<FigureRenderer>()->rig, "keeper");
  }

  InGameState_Script* m = Match(rt);
  ASSERT_NE(m, nullptr);
  for (auto* p : {m->passer, m->passed}) ASSERT_TRUE(p && p->gameObject().CompareTag("PlayerTeam1"));
  for (auto* p : {m->passer_oponent, m->passed_oponent}) ASSERT_TRUE(p && p->gameObject().CompareTag("OponentTeam"));
  EXPECT_NE(m->center, nullptr);
  EXPECT_NE(m->localMaterial, nullptr);
  EXPECT_NE(m->visitMaterial, nullptr);
  EXPECT_NE(m->mapCam->GetComponent<Camera>(), nullptr);
  EXPECT_TRUE(m->mapCam->GetComponent<Camera>()->orthographic);
  // The four panels start hidden.
  for (GameObject* panel : {m->halfTime, m->fullTime, m->moreTime, m->videoNotAvailable}) {
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf()) << panel->name;
  }
  ASSERT_NE(rt.FindWithTag("PlayerSelected"), nullptr);
  GameObject* ball = rt.FindWithTag("Ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->GetComponent<Sphere>()->shadowBall != nullptr, true);
  EXPECT_FLOAT_EQ(ball->GetComponent<Rigidbody>()->mass, t::kBallMass);
  EXPECT_NE(rt.FindObjectOfType<GameManager>(), nullptr);
}

TEST_F(MatchScene, BoundaryVolumesCoverBothEndsAndBothTouchlines) {
  Runtime& rt = driver.runtime();
  driver.Step();
  EXPECT_EQ(rt.FindObjectsOfType<Goal_Script>().size(), 2u);
  EXPECT_EQ(rt.FindObjectsOfType<Banda_Script>().size(), 2u);
  EXPECT_EQ(rt.FindObjectsOfType<GoalKeeperJump>().size(), 4u);
  EXPECT_EQ(rt.FindObjectsOfType<GoalKeeperJump_Down>().size(), 4u);
  int opponentEnd = 0, userEnd = 0;
  for (Corner_Script* c : rt.FindObjectsOfType<Corner_Script>()) {
    const bool far = c->transform().position().z > 0.0f;
    EXPECT_EQ(c->gameObject().CompareTag("Corner_Oponent"), far);
    (far ? opponentEnd : userEnd)++;
    ASSERT_TRUE(c->downPosition && c->upPosition && c->area && c->point_goalkick && c->goalKeeper);
    // The keeper of that end takes its goal kicks.
    EXPECT_EQ(c->goalKeeper->CompareTag("GoalKeeper_Oponent"), far);
    // Goal-kick spots face the pitch.
    EXPECT_LT(c->point_goalkick->forward().z * c->point_goalkick->position().z, 0.0f);
  }
  EXPECT_GT(opponentEnd, 0);
  EXPECT_GT(userEnd, 0);
  for (Goal_Script* g : rt.FindObjectsOfType<Goal_Script>()) {
    ASSERT_NE(g->red, nullptr);
    EXPECT_FALSE(g->red->mesh->vertices.empty());
    // The goal at z > 0 is the opponent's: its keeper is "GoalKeeper_Oponent".
    EXPECT_EQ(g->goalKeeper->CompareTag("GoalKeeper_Oponent"), g->transform().position().z > 0.0f);
  }
  // Dive volumes: "left" is the keeper's left as it faces the pitch.
  for (GoalKeeperJump* j : rt.FindObjectsOfType<GoalKeeperJump>()) {
    Transform& keeper = j->goalKeeper->transform();
    const Vec3 local = keeper.InverseTransformPoint(j->transform().position());
    EXPECT_EQ(j->gameObject().CompareTag("GoalKeeper_Jump_Left"), local.x < 0.0f);
  }
}

// The ball's mass and drag against the restart forces: each is added for one
// 0.02 s step, and the ball should carry as far as the restart needs.
struct Launch {
  const char* what;
  Vec3 force;
  float startHeight;
  float minCarry, maxCarry;  // first landing, units from the launch point
};

TEST(BallTuning, RestartForcesCarryTheBallAsFarAsTheRestartNeeds) {
  const Launch launches[] = {
      {"throw-in", {0.0f, 1300.0f, 4000.0f}, t::kPlayerHandOffset.y, 9.0f, 15.0f},
      // From the corner flag to the penalty spot is about 27 units.
      {"corner", {0.0f, 3300.0f, 7000.0f}, t::kBallRadius, 24.0f, 34.0f},
      // A goal kick from 6 units out should land near or beyond halfway (34 units away).
      {"weakest goal kick", {0.0f, 3000.0f, 5000.0f}, t::kBallRadius, 18.0f, 30.0f},
      {"strongest goal kick", {0.0f, 3000.0f, 12000.0f}, t::kBallRadius, 34.0f, 60.0f},
      {"keeper throw", {0.0f, 1300.0f, 5000.0f}, t::kKeeperHandOffset.y, 10.0f, 18.0f},
  };
  for (const Launch& l : launches) {
    HeadlessDriver d;
    Scene& s = d.runtime().CreateScene("fixture");
    GameObject& ground = s.CreateObject("ground");
    ground.AddComponent<PlaneCollider>().bounciness = t::kGroundBounciness;
    GameObject& ball = s.CreateObject("ball", "Ball");
    ball.transform().SetPosition({0.0f, l.startHeight, 0.0f});
    content::AddBallPhysics(ball);
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    d.Step();
    body.AddForce(l.force);
    float carry = -1.0f, rest = 0.0f;
    bool airborne = false;
    for (int f = 0; f < 60 * 20; ++f) {
      d.Step();
      const Vec3 p = ball.transform().position();
      if (p.y > t::kBallRadius + 0.3f) airborne = true;
      if (airborne && carry < 0.0f && p.y < t::kBallRadius + 0.05f) carry = p.z;
      rest = p.z;
    }
    EXPECT_GE(carry, l.minCarry) << l.what;
    EXPECT_LE(carry, l.maxCarry) << l.what;
    // It comes to rest: drag and rolling resistance stop it within a pitch length.
    EXPECT_LT(Length(body.velocity()), 0.2f) << l.what;
    EXPECT_LT(rest, 2.0f * P.halfLength) << l.what;
  }
}

// A whole match at "time" 0 played by the autopilot: kick-off, open play with
// passes, shots, tackles and possession for both sides, restarts, both halves.
TEST(MatchPlay, AutopilotPlaysAWholeMatchWithBothSidesInvolved) {
  HeadlessDriver d(3);
  Runtime& rt = d.runtime();
  rt.prefs().SetInt("flag_oplayer_no", 2);
  content::InstallGame(rt);
  sim::Autopilot pilot(3);
  rt.AddInputSource(&pilot);
  ASSERT_TRUE(rt.LoadSceneNow(content::kMatchSceneName));

  std::set<std::pair<int, int>> seen;  // (side, player state) reached
  std::set<int> phases;
  int ownerChanges = 0, lastOwnerSide = -1;
  bool kickedOff = false;
  Button* next = nullptr;
  int frozen = 0;
  InGameState_Script* m = nullptr;
  for (int frame = 0; frame < 60 * 60 * 6; ++frame) {
    d.Step();
    m = Match(rt);
    ASSERT_NE(m, nullptr);
    phases.insert(m->state);
    if (m->state == PLAYING) kickedOff = true;
    for (int side = 0; side < 2; ++side)
      for (GameObject* o : side == 0 ? m->players : m->oponents)
        seen.insert({side, o->GetComponent<Player_Script>()->state});
    if (GameObject* owner = m->sphere->owner) {
      const int side = owner->CompareTag("PlayerTeam1") ? 0 : 1;
      if (lastOwnerSide >= 0 && side != lastOwnerSide) ++ownerChanges;
      lastOwnerSide = side;
    }
    frozen = rt.timeScale() == 0.0f ? frozen + 1 : 0;
    if (m->bFirstHalf == 3 && frozen > 0) break;
    if (frozen > 20 && m->halfTime->activeSelf()) {
      for (Transform* c : m->halfTime->transform().children())
        if (c->gameObject().name == "Next") next = c->gameObject().GetComponent<Button>();
      ASSERT_NE(next, nullptr);
      EXPECT_TRUE(next->Click());
    }
  }
  EXPECT_TRUE(kickedOff);
  EXPECT_EQ(m->bFirstHalf, 3) << "full time not reached";
  EXPECT_TRUE(m->fullTime->activeSelf());
  EXPECT_NE(next, nullptr) << "half time panel never shown";
  for (auto st : {player_state::PASSING, player_state::SHOOTING, player_state::TACKLE, player_state::CONTROLLING})
    EXPECT_TRUE(seen.count({0, st})) << "user's side never " << ToString(st);
  for (auto st : {player_state::PASSING, player_state::SHOOTING, player_state::OPONENT_ATTACK,
                  player_state::STOLE_BALL})
    EXPECT_TRUE(seen.count({1, st})) << "opponents never " << ToString(st);
  EXPECT_GE(ownerChanges, 4);
  // A second kick-off (after half time at the least) and some ball-out restart.
  EXPECT_TRUE(phases.count(GOAL_KICK) || phases.count(THROW_IN_DOING) || phases.count(CORNER_DOING));
  EXPECT_GT(pilot.counters().passPresses, 0);
  EXPECT_GT(pilot.counters().shootPresses, 0);
}

}  // namespace
}  // namespace kb
