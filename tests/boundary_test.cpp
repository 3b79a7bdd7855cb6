// Pitch boundary volumes: goals (score, celebration, net), goal lines and
// touchlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "match/Banda_Script.hpp"
#include "match/Corner_Script.hpp"
#include "match/LineJudge_Script.hpp"
#include "match/GoalKeeper_Script.hpp"
#include "match/Goal_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "match_state_fixture.hpp"
#include "platform/driver.hpp"
#include "platform/render.hpp"
#include "presentation/GameSoundManager.hpp"

namespace kb {
namespace {

// Compares by the length of the difference, so eps bounds the whole offset and not each component
// separately.
bool Near(const Vec3& a, const Vec3& b, float eps = 1e-4f) { return Length(a - b) <= eps; }

// The tests read play counts and not sound, so any clip that holds samples will do.
std::shared_ptr<AudioClip> Beep() {
  auto clip = std::make_shared<AudioClip>();
  clip->samples.assign(4410, 100);
  return clip;
}

// Pitch from z = -50 (the user's goal) to z = +50 (the opponent's goal),
// touchlines at x = ±30. The state machine and the players' own steps are off:
// each test sets the phase and reads what the volumes wrote.
struct PitchScene {
  // The two references below are initialised from this member, and members are built in order of
  // declaration, so the driver has to stay first.
  HeadlessDriver driver;
  Runtime& rt = driver.runtime();
  Scene& scene = rt.CreateScene("PitchFixture");
  InGameState_Script* game = nullptr;
  GameObject* ball = nullptr;
  Sphere* sphere = nullptr;
  Rigidbody* ballBody = nullptr;
  SphereCollider* ballCollider = nullptr;
  GameObject* soundObject = nullptr;
  AudioSource* goalSound = nullptr;
  AudioSource* missSound = nullptr;
  GameObject* userKeeper = nullptr;
  GameObject* oppKeeper = nullptr;

  // Holds plain pointers to objects created in the scene, so it can be returned and copied by
  // value without copying the goal itself.
  struct GoalMouth {
    GameObject* object = nullptr;
    Goal_Script* goal = nullptr;
    GameObject* banner = nullptr;
    GameObject* particlesObject = nullptr;
    ParticleSystem* particles = nullptr;
  };
  GoalMouth oppGoal, userGoal;

  PitchScene() {
    // Without gravity the ball stays where a test puts it while frames are stepped.
    rt.physics().gravity = Vec3(0.0f);
    GameObject& cam = scene.CreateObject("Main Camera", "MainCamera");
    game = &cam.AddComponent<InGameState_Script>();
    game->SetEnabled(false);

    soundObject = &scene.CreateObject("Sound");
    auto& sound = soundObject->AddComponent<GameSoundManager>();
    goalSound = &soundObject->AddComponent<AudioSource>();
    goalSound->clip = Beep();
    missSound = &soundObject->AddComponent<AudioSource>();
    missSound->clip = Beep();
    sound.goalSound = goalSound;
    sound.goalMissSound = missSound;

    ball = &scene.CreateObject("Ball", "Ball");
    sphere = &ball->AddComponent<Sphere>();
    sphere->SetEnabled(false);
    ballBody = &ball->AddComponent<Rigidbody>();
    ballBody->useGravity = false;
    ballCollider = &ball->AddComponent<SphereCollider>();
    ballCollider->radius = 0.11f;

    // The keepers are made before the goals because MakeGoal takes the keeper its goal mouth is to
    // command.
    userKeeper = &MakeKeeper("User keeper", "GoalKeeper", -49.0f);
    oppKeeper = &MakeKeeper("Opponent keeper", "GoalKeeper_Oponent", 49.0f);
    oppGoal = MakeGoal("Opponent goal", 51.0f, *oppKeeper);
    userGoal = MakeGoal("User goal", -51.0f, *userKeeper);

    // Start code runs in this frame. The phase is set after it, so a test begins in open play
    // whatever the start code wrote.
    driver.Step(1);
    game->state = PLAYING;
  }

  GameObject& MakeKeeper(const char* name, const char* tag, float z) {
    GameObject& k = scene.CreateObject(name, tag);
    k.transform().SetPosition({0.0f, 0.0f, z});
    k.AddComponent<Animation>()
        .AddClip("goalkeeper_rest", 1.0f, true)
        .AddClip("running", 1.0f, true)
        .AddClip("goalkeeper_throw_out", 0.5f)
        .AddClip("rest", 1.0f, true);
    auto& script = k.AddComponent<GoalKeeper_Script>();
    script.SetEnabled(false);  // its own behaviour is tested elsewhere
    return k;
  }

  GoalMouth MakeGoal(const char* name, float z, GameObject& keeper) {
    GoalMouth g;
    g.object = &scene.CreateObject(name);
    g.object->transform().SetPosition({0.0f, 1.2f, z});
    auto& box = g.object->AddComponent<BoxCollider>();
    box.isTrigger = true;
    // Around the centre at height 1.2 this spans x from -3.65 to 3.65 and y from 0 to 2.4. In
    // depth it reaches one unit to either side of z, so the opponent's goal covers 50 to 52.
    box.size = {7.3f, 2.4f, 2.0f};
    g.banner = &scene.CreateObject(std::string(name) + " banner");
    // The banner, and the particles below, start switched off so that a test can tell when a goal
    // switches them on.
    g.banner->SetActive(false);
    g.particlesObject = &scene.CreateObject(std::string(name) + " particles");
    g.particles = &g.particlesObject->AddComponent<ParticleSystem>();
    g.particlesObject->SetActive(false);
    g.goal = &g.object->AddComponent<Goal_Script>();
    g.goal->goalKeeper = &keeper;
    g.goal->goalTexture = g.banner;
    g.goal->goalParticles = g.particlesObject;
    return g;
  }

  GameObject& MakePlayer(const char* name, const char* tag, Vec3 at) {
    GameObject& p = scene.CreateObject(name, tag);
    p.transform().SetPosition(at);
    auto& script = p.AddComponent<Player_Script>();
    script.SetEnabled(false);
    // The player starts out selectable with a timer of -1. BoundaryLines relies on these values:
    // being sent home writes true and 0.5, so an untouched player can be told apart.
    script.temporallyUnselectable = false;
    script.timeToBeSelectable = -1.0f;
    script.state = player_state::MOVE_AUTOMATIC;
    p.AddComponent<CapsuleCollider>();
    return p;
  }
};

TEST(GoalMouth, CreditsTheAttackingSideOncePerGoalPhase) {
  struct Case {
    bool intoOpponentGoal;
    int local, visiting;
    bool scoredbylocal, scoredbyvisiting;  // the side that conceded kicks off next
  };
  for (const Case& c : {Case{true, 1, 0, true, false}, Case{false, 0, 1, false, true}}) {
    PitchScene f;
    PitchScene::GoalMouth& g = c.intoOpponentGoal ? f.oppGoal : f.userGoal;
    GameObject* keeperObject = c.intoOpponentGoal ? f.oppKeeper : f.userKeeper;
    auto* keeper = keeperObject->GetComponent<GoalKeeper_Script>();
    Animation* keeperAnim = keeperObject->GetComponent<Animation>();
    // A clip has to be running when the goal falls, or the wait before "rest" could not be
    // observed.
    keeperAnim->Play("goalkeeper_throw_out");
    GameObject& carrier = f.scene.CreateObject("Carrier", "PlayerTeam1");
    f.sphere->owner = &carrier;
    // Both flags start as the opposite of what is expected, so the goal has to write the two of
    // them and not just raise one.
    f.game->scoredbylocal = !c.scoredbylocal;
    f.game->scoredbyvisiting = !c.scoredbyvisiting;

    g.goal->OnTriggerEnter(*f.ballCollider);
    EXPECT_EQ(f.game->score_local, c.local);
    EXPECT_EQ(f.game->score_visiting, c.visiting);
    EXPECT_EQ(f.game->scoredbylocal, c.scoredbylocal);
    EXPECT_EQ(f.game->scoredbyvisiting, c.scoredbyvisiting);
    EXPECT_EQ(f.game->state, GOAL);
    EXPECT_FLOAT_EQ(f.game->timeToChangeState, 2.0f);
    EXPECT_EQ(f.sphere->owner, nullptr);
    EXPECT_EQ(keeper->state, keeper_state::GOAL_KICK);
    EXPECT_EQ(f.goalSound->playCount(), 1);
    EXPECT_EQ(f.missSound->playCount(), 0);
    // "rest" waits for the keeper's current clip to end.
    EXPECT_TRUE(keeperAnim->IsPlaying("goalkeeper_throw_out"));
    // 40 frames are about 0.67 s, which outlasts the 0.5 s clip, so the queued "rest" must be
    // playing.
    f.driver.Step(40);
    EXPECT_TRUE(keeperAnim->IsPlaying("rest"));

    // Bouncing out and in again: no second goal, only the hold-off again.
    f.game->timeToChangeState = 0.4f;
    keeper->state = keeper_state::RESTING;
    g.goal->OnTriggerEnter(*f.ballCollider);
    EXPECT_EQ(f.game->score_local, c.local);
    EXPECT_EQ(f.game->score_visiting, c.visiting);
    EXPECT_EQ(f.goalSound->playCount(), 1);
    EXPECT_FLOAT_EQ(f.game->timeToChangeState, 2.0f);
    EXPECT_EQ(keeper->state, keeper_state::GOAL_KICK);
    EXPECT_EQ(f.game->state, GOAL);

    // Once the goal phase is over, the next goal counts again.
    f.game->state = PLAYING;
    // The same mouth is entered again, so the same side is credited and the two scores add up to
    // 2.
    g.goal->OnTriggerEnter(*f.ballCollider);
    EXPECT_EQ(f.game->score_local + f.game->score_visiting, 2);
  }
}

TEST(GoalMouth, GoalDuringARestartStillCounts) {
  for (InGameState phase : {PREPARE_TO_KICK_OFF, THROW_IN, THROW_IN_DOING, CORNER_DOING_2, GOAL_KICK_KICKING}) {
    // A new scene is needed for each phase, because a goal leaves the state at GOAL, where another
    // entry is not counted.
    PitchScene f;
    f.game->state = phase;
    f.oppGoal.goal->OnTriggerEnter(*f.ballCollider);
    EXPECT_EQ(f.game->score_local, 1) << phase;
    EXPECT_EQ(f.game->state, GOAL) << phase;
    EXPECT_TRUE(f.game->scoredbylocal) << phase;
  }
}

TEST(GoalMouth, IgnoresAnythingButTheBall) {
  PitchScene f;
  // The player stands inside the goal volume at z 51, so position gives no reason to ignore it;
  // what matters is whose collider is reported.
  GameObject& striker = f.MakePlayer("Striker", "PlayerTeam1", {0.0f, 0.0f, 51.0f});
  f.oppGoal.goal->OnTriggerEnter(*striker.GetComponent<CapsuleCollider>());
  EXPECT_EQ(f.game->score_local, 0);
  EXPECT_EQ(f.game->state, PLAYING);
  EXPECT_EQ(f.oppKeeper->GetComponent<GoalKeeper_Script>()->state, keeper_state::RESTING);
}

TEST(GoalMouth, CelebrationShowsForFiveScaledSeconds) {
  PitchScene f;
  f.oppGoal.goal->OnTriggerEnter(*f.ballCollider);
  EXPECT_TRUE(f.oppGoal.banner->activeSelf());
  EXPECT_TRUE(f.oppGoal.particlesObject->activeSelf());
  EXPECT_TRUE(f.oppGoal.particles->isPlaying());
  EXPECT_EQ(f.oppGoal.particles->playCount(), 1);
  EXPECT_FALSE(f.userGoal.banner->activeSelf());

  f.driver.Step(120);
  f.rt.SetTimeScale(0.0f);  // the pause holds the celebration
  // Ten seconds of paused frames, twice the length of the celebration, must add nothing to its
  // clock.
  f.driver.Step(600);
  EXPECT_TRUE(f.oppGoal.banner->activeSelf());
  f.rt.SetTimeScale(1.0f);
  f.driver.Step(170);  // 4.83 s of scaled time so far
  EXPECT_TRUE(f.oppGoal.banner->activeSelf());
  // 120 + 170 + 12 scaled frames make 302, or about 5.03 s, just past the five seconds. The check
  // before it, at 290 frames, guards against ending early.
  f.driver.Step(12);
  EXPECT_FALSE(f.oppGoal.banner->activeSelf());
  EXPECT_FALSE(f.oppGoal.particlesObject->activeSelf());
  EXPECT_FALSE(f.oppGoal.particles->isPlaying());
}

// A net of a few vertices, normals facing the pitch side of the net (-z local).
struct NetScene : PitchScene {
  GameObject* net = nullptr;
  // Shared with the renderer, so the tests see directly what the goal script writes to the
  // vertices.
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  std::vector<Vec3> rest;

  explicit NetScene(Vec3 scale = Vec3(1.0f)) {
    net = &scene.CreateObject("Net");
    net->transform().SetPosition({0.0f, 1.0f, 52.0f});
    net->transform().RotateYaw(180.0f);  // local +z points back at the pitch
    net->transform().SetLocalScale(scale);
    // With the ball one unit in front of the first vertex, these cover the cases in turn: straight
    // ahead, off to the side but in reach, just out of reach sideways, out of reach above, and a
    // vertex whose normal faces away.
    rest = {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {-2.9f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 0.5f}};
    mesh->vertices = rest;
    mesh->normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, -1}};
    auto& renderer = net->AddComponent<MeshRenderer>();
    renderer.mesh = mesh;
    GameObject& mouth = scene.CreateObject("Netted goal");
    goal = &mouth.AddComponent<Goal_Script>();
    goal->goalKeeper = oppKeeper;
    goal->red = &renderer;
    // The net has to be wired to the goal before this frame, since the copy of the rest shape is
    // what later bulges are worked out from.
    driver.Step(1);  // start: copies the rest shape
  }
  // Takes the place in the net's own axes, so a test need not undo the half turn: on an unscaled
  // net, local (0, 0, 1) is world (0, 1, 51), one unit on the pitch side.
  void BallAtNetLocal(Vec3 local) { ball->transform().SetPosition(net->transform().TransformPoint(local)); }
  Goal_Script* goal = nullptr;
};

TEST(GoalNet, VerticesBulgeTowardsTheBallAndReturnWhenItIsThreeAway) {
  NetScene f;
  ASSERT_EQ(f.goal->arrayOriginalVertices, f.rest);
  // Ball 1 unit in front of vertex 0 (on the side its normal faces).
  f.BallAtNetLocal({0.0f, 0.0f, 1.0f});
  // Kept to check that moving the vertices also raises the mesh's version.
  const auto version = f.mesh->version;
  // In the figures below, d is the distance from a resting vertex to the ball and O the offset
  // from that vertex to the ball. The 0.1 added to d keeps the division finite when the ball sits
  // on a vertex.
  f.goal->OnTriggerStay(*f.ballCollider);
  const auto& v = f.mesh->vertices;
  // d = 1: moved by O / (d + 0.1).
  EXPECT_TRUE(Near(v[0], Vec3(0.0f, 0.0f, 1.0f / 1.1f)));
  // d = sqrt(5): O = (-2, 0, 1).
  const float d1 = std::sqrt(5.0f);
  // With d about 2.24 the vertex moves by about (-0.86, 0, 0.43): sideways towards the ball as
  // well as forwards.
  EXPECT_TRUE(Near(v[1], Vec3(2.0f, 0.0f, 0.0f) + Vec3(-2.0f, 0.0f, 1.0f) / (d1 + 0.1f)));
  // d = sqrt(2.9² + 1) ≈ 3.07: out of reach.
  EXPECT_TRUE(Near(v[2], f.rest[2]));
  // d = sqrt(10): out of reach.
  EXPECT_TRUE(Near(v[3], f.rest[3]));
  // The ball is behind this vertex's normal.
  EXPECT_TRUE(Near(v[4], f.rest[4]));
  EXPECT_GT(f.mesh->version, version);
  EXPECT_EQ(f.mesh->normals[0], Vec3(0, 0, 1));  // normals untouched

  // A player inside the goal is not the ball.
  GameObject& striker = f.MakePlayer("Striker", "PlayerTeam1", f.net->transform().TransformPoint({0, 0, 0.2f}));
  // The bulge is kept for comparison, because a player's report must neither deform the net
  // further nor reset it.
  const std::vector<Vec3> bulged = f.mesh->vertices;
  f.goal->OnTriggerStay(*striker.GetComponent<CapsuleCollider>());
  EXPECT_EQ(f.mesh->vertices, bulged);

  // Leaving the volume restores nothing; the next stay report recomputes.
  f.BallAtNetLocal({0.0f, 0.0f, 3.0f});  // exactly 3 from vertex 0: out of reach
  // The vertex with the reversed normal is only 2.5 away here, yet it stays too, so the whole mesh
  // must equal the rest shape exactly. That works because a report starts from the stored shape
  // and not from the last bulge.
  f.goal->OnTriggerStay(*f.ballCollider);
  EXPECT_EQ(f.mesh->vertices, f.rest);
}

TEST(GoalNet, WorldDistanceWithLocalOffsetOnAScaledNet) {
  NetScene f(Vec3(2.0f));
  // Vertex 1 sits 4 world units to the side; the ball 2.5 world units in front of it.
  f.ball->transform().SetPosition(f.net->transform().TransformPoint({2.0f, 0.0f, 0.0f}) +
                                  f.net->transform().forward() * 2.5f);
  // The scale of 2 separates the two units. Dividing by the world distance gives 1.25 / 2.6, about
  // 0.48; a local distance would give 1.25 / 1.35, about 0.93, and fail the check.
  f.goal->OnTriggerStay(*f.ballCollider);
  // d = 2.5 (world); O = (0, 0, 1.25) (local).
  EXPECT_TRUE(Near(f.mesh->vertices[1], Vec3(2.0f, 0.0f, 1.25f / 2.6f)));
}

TEST(GoalNet, MeshWithMissingNormalsOrNewVerticesIsSafe) {
  NetScene f;
  // One normal is left for what will be six vertices, and the last of these also has no entry in
  // the rest shape copied at the start. The loop over the net must cope with both shortages.
  f.mesh->normals.resize(1);
  f.mesh->vertices.push_back({0.0f, 0.0f, 0.1f});  // added after start
  f.BallAtNetLocal({0.5f, 0.0f, 1.0f});
  f.goal->OnTriggerStay(*f.ballCollider);
  // The ball is sqrt(1.25), about 1.12, from this vertex, so z comes to 1 / 1.22, about 0.82.
  EXPECT_GT(f.mesh->vertices[0].z, 0.5f);        // has a normal: bulges
  EXPECT_TRUE(Near(f.mesh->vertices[1], f.rest[1]));  // no normal: stays
  EXPECT_TRUE(Near(f.mesh->vertices[5], {0.0f, 0.0f, 0.1f}));
}

// Goal line at the opponent's end, from (-30, 0, 50) to (30, 0, 50).
struct GoalLineScene : PitchScene {
  GameObject* line = nullptr;
  Corner_Script* corner = nullptr;
  GameObject* down = nullptr;
  GameObject* up = nullptr;
  GameObject* area = nullptr;
  GameObject* spot = nullptr;

  explicit GoalLineScene(const char* lineTag = "Corner_Oponent") {
    line = &scene.CreateObject("Goal line", lineTag);
    line->transform().SetPosition({0.0f, 1.0f, 50.5f});
    auto& box = line->AddComponent<BoxCollider>();
    box.isTrigger = true;
    // Centred on z 50.5, the volume covers z from 50 to 51 over the full width of the pitch, so
    // its inner face lies on the goal line.
    box.size = {60.0f, 2.0f, 1.0f};
    down = &scene.CreateObject("Corner down");
    down->transform().SetPosition({-30.0f, 0.0f, 50.0f});
    up = &scene.CreateObject("Corner up");
    up->transform().SetPosition({30.0f, 0.0f, 50.0f});
    area = &scene.CreateObject("Corner area");
    area->AddComponent<BoxCollider>().isTrigger = true;
    spot = &scene.CreateObject("Goal kick spot");
    corner = &line->AddComponent<Corner_Script>();
    corner->downPosition = &down->transform();
    corner->upPosition = &up->transform();
    corner->area = area;
    corner->point_goalkick = &spot->transform();
    corner->goalKeeper = oppKeeper;
    // The frame runs after the wiring is complete, so start code finds the flags, area, spot and
    // keeper in place.
    driver.Step(1);
  }
};

TEST(GoalLineVolume, BallOverTheLineReportsCornerDataFromTheNearerFlag) {
  struct Case {
    float x;
    bool fromUp;
  };
  // The flags stand at x -30 and 30. At x 0 the distances are equal and the "down" flag wins; 0.01
  // to the right is already enough for "up".
  for (const Case& c : {Case{-20.0f, false}, Case{20.0f, true}, Case{0.0f, false}, Case{0.01f, true}, Case{-29.0f, false}}) {
    GoalLineScene f;
    GameObject& carrier = f.scene.CreateObject("Carrier", "OponentTeam");
    f.sphere->owner = &carrier;
    f.ball->transform().SetPosition({c.x, 0.11f, 50.6f});
    // The report is called directly, with no frame stepped, so the fields read below are exactly
    // what this one call wrote.
    f.corner->CallBallOut(*f.game, *f.ball);
    EXPECT_EQ(f.game->state, CORNER) << c.x;
    EXPECT_FLOAT_EQ(f.game->timeToChangeState, 2.0f);
    EXPECT_EQ(f.sphere->owner, nullptr);
    EXPECT_EQ(f.game->areaCorner, f.area);
    EXPECT_EQ(f.game->goal_kick, &f.spot->transform());
    EXPECT_EQ(f.game->goalKeeper, f.oppKeeper);
    EXPECT_EQ(f.game->cornerTrigger, f.line);
    EXPECT_EQ(f.game->cornerSource, c.fromUp ? &f.up->transform() : &f.down->transform()) << c.x;
    EXPECT_EQ(f.missSound->playCount(), 1);
    EXPECT_EQ(f.goalSound->playCount(), 0);
    // A ball going out logs nothing, unlike a player crossing this line, which writes the owner's
    // name.
    EXPECT_TRUE(f.driver.log().lines.empty());
  }
}

TEST(Touchline, BallOverTheLineReportsThrowInWhereItCrossed) {
  PitchScene f;
  GameObject& line = f.scene.CreateObject("Touchline");
  line.transform().SetPosition({30.5f, 1.0f, 0.0f});
  auto& box = line.AddComponent<BoxCollider>();
  box.isTrigger = true;
  box.size = {1.0f, 2.0f, 100.0f};
  auto& banda = line.AddComponent<Banda_Script>();
  f.driver.Step(1);
  GameObject& carrier = f.scene.CreateObject("Carrier", "PlayerTeam1");
  f.sphere->owner = &carrier;
  // Height and z must come through to the throw-in place unchanged; x alone is replaced, from 30.2
  // to 29.
  f.ball->transform().SetPosition({30.2f, 0.3f, -12.5f});
  banda.CallBallOut(*f.game, *f.ball);
  EXPECT_EQ(f.game->state, THROW_IN);
  EXPECT_FLOAT_EQ(f.game->timeToChangeState, 2.0f);
  EXPECT_EQ(f.sphere->owner, nullptr);
  // The throw is taken a unit inside the volume's inner face (x 30), level
  // with the crossing, so the thrower and the ball start in play.
  EXPECT_TRUE(Near(f.game->positionSide, {29.0f, 0.3f, -12.5f}));
  EXPECT_TRUE(f.game->ballDead);
  // A throw-in plays neither sound, whereas a ball over the goal line plays the miss sound once.
  EXPECT_EQ(f.missSound->playCount() + f.goalSound->playCount(), 0);
}

// Field players running over a goal line or a touchline are sent home and made
// unselectable for half a second, unless they carry the ball; only in open play.
TEST(BoundaryLines, PlayersCrossingAreSentHomeUnlessTheyOwnTheBall) {
  struct Case {
    const char* name;
    bool goalLine;
    const char* tag;
    int owner;  // 0 nobody, 1 the crossing player, 2 someone else
    InGameState phase;
    bool sentHome;
    const char* log;  // goal line only; null: nothing written
  };
  // At the goal line the log names the ball's owner, or nothing after the colon for a loose ball.
  // It is written in open play even when the runner is spared for carrying the ball, but not for a
  // wrong phase or a keeper's tag.
  const std::vector<Case> cases = {
      {"goal line, loose ball", true, "PlayerTeam1", 0, PLAYING, true, "sphere.owner:  "},
      {"goal line, other carrier", true, "OponentTeam", 2, PLAYING, true, "sphere.owner:  Carrier"},
      {"goal line, own carrier", true, "OponentTeam", 1, PLAYING, false, "sphere.owner:  Runner"},
      {"goal line, throw-in phase", true, "PlayerTeam1", 0, THROW_IN_CHASING, false, nullptr},
      {"goal line, keeper tag", true, "GoalKeeper", 0, PLAYING, false, nullptr},
      {"touchline, loose ball", false, "OponentTeam", 0, PLAYING, true, nullptr},
      {"touchline, other carrier", false, "PlayerTeam1", 2, PLAYING, true, nullptr},
      {"touchline, own carrier", false, "PlayerTeam1", 1, PLAYING, false, nullptr},
      {"touchline, corner phase", false, "OponentTeam", 0, CORNER_CHASING, false, nullptr},
      {"touchline, goal phase", false, "PlayerTeam1", 2, GOAL, false, nullptr},
  };
  for (const Case& c : cases) {
    GoalLineScene f;
    GameObject& touch = f.scene.CreateObject("Touchline");
    touch.transform().SetPosition({-30.5f, 1.0f, 0.0f});
    auto& box = touch.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {1.0f, 2.0f, 100.0f};
    auto& banda = touch.AddComponent<Banda_Script>();
    f.driver.Step(1);
    // One position serves both kinds of line, because the handlers are called directly and no
    // overlap has to come about.
    GameObject& runner = f.MakePlayer("Runner", c.tag, {10.0f, 0.0f, 50.5f});
    GameObject& carrier = f.MakePlayer("Carrier", "PlayerTeam1", {0.0f, 0.0f, 0.0f});
    f.sphere->owner = c.owner == 1 ? &runner : c.owner == 2 ? &carrier : nullptr;
    f.game->state = c.phase;
    auto* player = runner.GetComponent<Player_Script>();
    auto* collider = runner.GetComponent<CapsuleCollider>();
    if (c.goalLine)
      f.corner->OnTriggerEnter(*collider);
    else
      banda.OnTriggerEnter(*collider);

    EXPECT_EQ(player->state, c.sentHome ? player_state::GO_ORIGIN : player_state::MOVE_AUTOMATIC) << c.name;
    EXPECT_EQ(player->temporallyUnselectable, c.sentHome) << c.name;
    EXPECT_FLOAT_EQ(player->timeToBeSelectable, c.sentHome ? 0.5f : -1.0f) << c.name;
    std::vector<std::string> expectedLog;
    if (c.log) expectedLog.push_back(c.log);
    // The whole log is compared, so an extra line fails as well as a missing one.
    EXPECT_EQ(f.driver.log().lines, expectedLog) << c.name;
    EXPECT_EQ(f.game->state, c.phase) << c.name;  // a player never stops play
  }
}

// The line judge calls the ball out in open play and once a restart's taker
// has let the ball go; a dead or held ball beyond a line waits for its restart.
TEST(BoundaryLines, BallIgnoredOutsideOpenPlay) {
  // Some phases appear with both values of the flag: THROW_IN_DONE and GOAL_KICK_KICKING count as
  // released, while GOAL_KICK_KICKING with a dead ball must be ignored. The phase alone therefore
  // does not decide.
  const struct {
    InGameState phase;
    bool dead;
  } cases[] = {{PLAYING, false},         {THROW_IN_DONE, false},    {GOAL_KICK_KICKING, false},
               {PREPARE_TO_KICK_OFF, true}, {GOAL, true},           {THROW_IN, true},
               {THROW_IN_CHASING, true}, {CORNER, true},            {CORNER_DOING, true},
               {CORNER_DOING_2, true},   {GOAL_KICK, true},         {GOAL_KICK_KICKING, true}};
  for (const auto& c : cases) {
    const InGameState phase = c.phase;
    SCOPED_TRACE(std::string(ToString(phase)) + (c.dead ? " dead" : " released"));
    GoalLineScene f;
    GameObject& touch = f.scene.CreateObject("Touchline");
    auto& banda = touch.AddComponent<Banda_Script>();
    auto& judge = f.scene.CreateObject("Line judge").AddComponent<LineJudge_Script>();
    judge.lines = {30.0f, 50.0f, 3.65f, 2.4f, 2.0f, 0.11f};
    judge.touchline[0] = &banda;
    // Index 1 is the end at positive z, where the ball is put below. The judge passes a crossing
    // on to the volume stored here.
    judge.goalLine[1] = f.corner;
    f.driver.Step(1);
    GameObject& carrier = f.scene.CreateObject("Carrier", "PlayerTeam1");
    f.sphere->owner = &carrier;
    f.game->state = phase;
    f.game->ballDead = c.dead;
    // The timer and the place set here are markers: with a dead ball they must come through the
    // frame unchanged.
    f.game->timeToChangeState = 0.7f;
    f.game->positionSide = Vec3(1.0f, 2.0f, 3.0f);
    // The ball is beyond the goal line at z 50 and, at x -20, well clear of the goal mouth, so
    // this is no goal. Here the judge has to notice it during the frame; the test does not call
    // CallBallOut itself.
    f.ball->transform().SetPosition({-20.0f, 0.11f, 50.6f});
    f.driver.Step(1);
    if (!c.dead) {  // a live ball: a corner or goal kick
      EXPECT_EQ(f.game->state, CORNER);
      EXPECT_EQ(f.game->cornerTrigger, f.line);
      continue;
    }
    EXPECT_EQ(f.game->state, phase);
    EXPECT_FLOAT_EQ(f.game->timeToChangeState, 0.7f);
    EXPECT_EQ(f.sphere->owner, &carrier);
    EXPECT_EQ(f.game->cornerTrigger, nullptr);
    EXPECT_EQ(f.game->cornerSource, nullptr);
    EXPECT_TRUE(Near(f.game->positionSide, {1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(f.missSound->playCount(), 0);
  }
}

TEST(BoundaryLines, WorkWithoutTheSoundInstance) {
  GoalLineScene f;
  f.rt.Destroy(*f.soundObject);
  // A frame passes after Destroy before the instance is required to be gone.
  f.driver.Step(1);
  ASSERT_EQ(GameSoundManager::instance(f.rt), nullptr);
  f.ball->transform().SetPosition({5.0f, 0.11f, 50.6f});
  f.corner->CallBallOut(*f.game, *f.ball);
  EXPECT_EQ(f.game->state, CORNER);
  // The phase is still CORNER; lifting the dead flag is what the test does before it expects the
  // goal to count.
  f.game->ballDead = false;  // the corner is taken
  f.oppGoal.goal->OnTriggerEnter(*f.ballCollider);
  EXPECT_EQ(f.game->score_local, 1);
}

}  // namespace

// The volumes feeding the real state machine: what they write is what its
// restarts need.
namespace statetest {
namespace {

struct LivePitch {
  // The players and keepers below are added through this fixture in their initialisers, so it has
  // to be declared before them.
  MatchFixture f;
  Player_Script* u1 = &f.AddPlayer("PlayerTeam1", {5.0f, 0.0f, -10.0f}, MIDDLER);
  Player_Script* u2 = &f.AddPlayer("PlayerTeam1", {-5.0f, 0.0f, 30.0f}, ATTACKER);
  Player_Script* o1 = &f.AddPlayer("OponentTeam", {5.0f, 0.0f, 10.0f}, MIDDLER);
  Player_Script* o2 = &f.AddPlayer("OponentTeam", {-5.0f, 0.0f, 40.0f}, DEFENDER);
  GoalKeeper_Script* keeper = &f.AddKeeper("GoalKeeper", {0.0f, 0.0f, -49.0f});
  GoalKeeper_Script* keeperOpp = &f.AddKeeper("GoalKeeper_Oponent", {0.0f, 0.0f, 49.0f});
  GameObject* line = nullptr;
  Corner_Script* corner = nullptr;
  GameObject* down = nullptr;
  GameObject* up = nullptr;
  GameObject* spot = nullptr;
  Goal_Script* oppGoal = nullptr;
  Goal_Script* userGoal = nullptr;
  std::shared_ptr<Mesh> oppNet = std::make_shared<Mesh>();

  LivePitch() {
    // The kick-off hands the ball to the passer of the side that takes it, which is why LiveGoal
    // expects u1 or o1 as the taker. All four are set before BeginInPlay.
    f.game->passer = u1;
    f.game->passed = u2;
    f.game->passer_oponent = o1;
    f.game->passed_oponent = o2;
    // The opponent's goal line, its flags, corner area and goal-kick spot.
    line = &f.scene.CreateObject("Goal line", "Corner_Oponent");
    // Only the part of the byline beside the goal mouth.
    line->transform().SetPosition({17.5f, 1.0f, 50.5f});
    auto& box = line->AddComponent<BoxCollider>();
    box.isTrigger = true;
    // Centred on x 17.5, this covers x from 5 to 30. The goal mouth ends at 3.65, so a ball rolled
    // into the goal does not touch the line volume on its way.
    box.size = {25.0f, 2.0f, 1.0f};
    down = &f.scene.CreateObject("Flag down");
    down->transform().SetPosition({-30.0f, 0.0f, 50.0f});
    up = &f.scene.CreateObject("Flag up");
    up->transform().SetPosition({30.0f, 0.0f, 50.0f});
    GameObject& area = f.scene.CreateObject("Corner area");
    area.transform().SetPosition({0.0f, 0.0f, 42.0f});
    area.AddComponent<BoxCollider>().size = {20.0f, 2.0f, 8.0f};
    spot = &f.scene.CreateObject("Goal kick spot");
    spot->transform().SetPosition({4.0f, 0.0f, 45.0f});
    // Turned half round, the spot faces back down the pitch, away from the opponent's goal.
    spot->transform().SetRotation(EulerDegrees({0.0f, 180.0f, 0.0f}));
    corner = &line->AddComponent<Corner_Script>();
    corner->downPosition = &down->transform();
    corner->upPosition = &up->transform();
    corner->area = &area;
    corner->point_goalkick = &spot->transform();
    corner->goalKeeper = &keeperOpp->gameObject();
    oppGoal = &MakeGoal(51.0f, keeperOpp->gameObject());
    // Its net: one vertex facing the pitch in the middle, one out at the post.
    GameObject& netObject = f.scene.CreateObject("Net");
    // The net hangs at the height of the ball that LiveGoal rolls, so the middle vertex lies
    // straight in its path.
    netObject.transform().SetPosition({0.0f, 0.3f, 52.0f});
    netObject.transform().RotateYaw(180.0f);
    // The second vertex is 3.6 to the side, beyond the reach of 3 for a ball rolling in near the
    // middle, so it must not move.
    oppNet->vertices = {{0.0f, 0.0f, 0.0f}, {3.6f, 0.0f, 0.0f}};
    oppNet->normals = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}};
    auto& renderer = netObject.AddComponent<MeshRenderer>();
    renderer.mesh = oppNet;
    oppGoal->red = &renderer;
    userGoal = &MakeGoal(-51.0f, keeper->gameObject());
    // Comes last, when the goals, line and net are wired. It also gives the ball to the kick-off
    // taker, so a test that wants a loose ball has to clear the owner.
    f.BeginInPlay();
  }
  // Leaves the banner and particles unset, unlike PitchScene's goals, so the goal script runs here
  // without them. The net is wired separately, for the opponent's goal alone.
  Goal_Script& MakeGoal(float z, GameObject& guard) {
    GameObject& mouth = f.scene.CreateObject("Goal");
    mouth.transform().SetPosition({0.0f, 1.2f, z});
    auto& box = mouth.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {7.3f, 2.4f, 2.0f};
    auto& goal = mouth.AddComponent<Goal_Script>();
    goal.goalKeeper = &guard;
    return goal;
  }
  // Dereferences the lookup, so the fixture's ball must carry a SphereCollider.
  Collider& Ball() { return *f.ballObject->GetComponent<SphereCollider>(); }
  // A high ball off the keeper: a touch that counts, not a catch.
  void TouchOffKeeper(GoalKeeper_Script& k) {
    f.ballObject->transform().SetPosition(k.transform().position() + Vec3(0.0f, 1.5f, 0.3f));
    // The contact is filled in by hand and passed straight to the keeper, so the touch does not
    // depend on the physics step producing a collision.
    Collision c;
    c.collider = &Ball();
    c.gameObject = f.ballObject;
    k.OnCollisionStay(c);
  }
};

TEST(LiveGoalLine, CornerOrGoalKickByTheLastTouchersSideKeepersIncluded) {
  enum class Last { UserPlayer, UserKeeper, OppPlayer, OppKeeper };
  struct Case {
    const char* name;
    Last last;
    bool goalKick;
  };
  for (const Case& c : {Case{"opponent keeper", Last::OppKeeper, false}, Case{"opponent player", Last::OppPlayer, false},
                        Case{"user player", Last::UserPlayer, true}, Case{"user keeper", Last::UserKeeper, true}}) {
    LivePitch p;
    switch (c.last) {
      // Outfield touches are recorded directly, but the two keeper cases go through the keeper's
      // own contact handler, to show that its touch reaches the record the corner decision reads.
      case Last::UserPlayer: p.f.game->SetLastTouched(&p.u2->gameObject()); break;
      case Last::OppPlayer: p.f.game->SetLastTouched(&p.o2->gameObject()); break;
      case Last::UserKeeper: p.TouchOffKeeper(*p.keeper); break;
      case Last::OppKeeper: p.TouchOffKeeper(*p.keeperOpp); break;
    }
    // At x 22 the ball is 8 from the "up" flag and 52 from the other, so a corner must be taken at
    // x 30.
    p.f.ballObject->transform().SetPosition({22.0f, 0.2f, 50.6f});  // nearer the "up" flag
    p.corner->CallBallOut(*p.f.game, *p.f.ballObject);
    ASSERT_EQ(p.f.game->state, CORNER) << c.name;
    // The call holds the CORNER phase for two seconds, about 120 frames, so 200 leave room for the
    // decision.
    ASSERT_TRUE(p.f.StepUntil([&] { return p.f.game->state != CORNER; }, 200)) << c.name;
    // The line is at the opponent's end. A last touch by the user's side gives the opponent's
    // keeper a goal kick, and one by the opponents gives the user's side a corner.
    if (c.goalKick) {
      EXPECT_EQ(p.f.game->state, GOAL_KICK) << c.name;
      // GOAL_KICK lasts a single frame here: this step places the ball on the spot and moves on to
      // the run-up.
      p.f.Step(1);
      EXPECT_EQ(p.f.game->state, GOAL_KICK_RUNNING) << c.name;
      EXPECT_EQ(p.keeperOpp->state, keeper_state::GOAL_KICK) << c.name;
      EXPECT_NEAR(p.f.BallPos().x, 4.0f, 1e-3f) << c.name;
      EXPECT_NEAR(p.f.BallPos().z, 45.0f, 1e-3f) << c.name;
    } else {
      EXPECT_EQ(p.f.game->state, CORNER_CHASING) << c.name;
      // The taker is read from the state machine, which must have picked a player of the attacking
      // side and stood him at the flag.
      GameObject* taker = p.f.game->candidateToThrowIn();
      ASSERT_NE(taker, nullptr) << c.name;
      EXPECT_EQ(taker->tag(), "PlayerTeam1") << c.name;
      EXPECT_NEAR(taker->transform().position().x, 30.0f, 1e-3f) << c.name;
      EXPECT_NEAR(taker->transform().position().z, 50.0f, 1e-3f) << c.name;
    }
  }
}

TEST(LiveGoal, ConcedingSideKicksOffAfterTheGoal) {
  struct Case {
    bool intoOpponentGoal;
    bool opponentKicksOff;
  };
  // The flags agree within a case because the side that concedes restarts: a goal into the
  // opponent's net gives the opponents the kick-off.
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    LivePitch p;
    p.f.ball->owner = &p.u2->gameObject();
    p.f.ballObject->transform().SetPosition({0.5f, 0.5f, c.intoOpponentGoal ? 51.0f : -51.0f});
    (c.intoOpponentGoal ? p.oppGoal : p.userGoal)->OnTriggerEnter(p.Ball());
    EXPECT_EQ(p.f.game->score_local, c.intoOpponentGoal ? 1 : 0);
    EXPECT_EQ(p.f.game->score_visiting, c.intoOpponentGoal ? 0 : 1);
    // One second is half of the two-second hold-off, so the phase must not have moved on yet.
    p.f.Step(60);
    EXPECT_EQ(p.f.game->state, GOAL);
    ASSERT_TRUE(p.f.StepUntil([&] { return p.f.game->state == PREPARE_TO_KICK_OFF; }, 400));
    // The ball is handed over in the frame after the phase changes, so the owner is read one step
    // later.
    p.f.Step(1);
    Player_Script* taker = c.opponentKicksOff ? p.o1 : p.u1;
    EXPECT_EQ(p.f.ball->owner, &taker->gameObject());
    EXPECT_EQ(taker->state, player_state::KICK_OFFER);
    EXPECT_EQ(p.f.game->score_local + p.f.game->score_visiting, 1);  // credited once
  }
}

// End to end on the physics world: a ball rolled into the goal volume.
TEST(LiveGoal, BallRolledIntoTheGoalScoresOnceAndBulgesTheNet) {
  LivePitch p;
  p.f.ball->owner = nullptr;  // the kick-off set-up handed it to the taker
  // A kinematic body is not driven by its velocity, so this has to be cleared before the ball can
  // roll.
  p.f.ballBody->SetKinematic(false);
  p.f.ballObject->transform().SetPosition({0.2f, 0.3f, 44.0f});
  // From z 44 to the front of the volume at z 50 is 6 units, about one second at this speed. The
  // 120 frames allowed leave room for the ball to slow down.
  p.f.ballBody->SetVelocity({0.0f, 0.0f, 6.0f});
  const Vec3 rest = p.oppNet->vertices[0];
  float deepest = 0.0f;
  ASSERT_TRUE(p.f.StepUntil([&] { return p.f.game->state == GOAL; }, 120));
  EXPECT_EQ(p.f.game->score_local, 1);
  EXPECT_TRUE(p.f.game->scoredbylocal);
  EXPECT_EQ(p.keeperOpp->state, keeper_state::GOAL_KICK);
  for (int i = 0; i < 40; ++i) {
    p.f.Step(1);
    // The largest bulge over the 40 frames is kept, because the vertex returns once the ball is
    // out of reach and a single reading at the end could miss it.
    deepest = std::max(deepest, Length(p.oppNet->vertices[0] - rest));
  }
  EXPECT_GT(deepest, 0.3f);
  EXPECT_EQ(p.oppNet->vertices[1], Vec3(3.6f, 0.0f, 0.0f));  // the post vertex is out of reach
  // Checked again after the ball has spent more frames in and around the goal: no second credit
  // may have been given.
  EXPECT_EQ(p.f.game->score_local, 1);
  EXPECT_EQ(p.f.game->score_visiting, 0);
}

}  // namespace
}  // namespace statetest
}  // namespace kb
