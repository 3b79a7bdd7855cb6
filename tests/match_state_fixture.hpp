#pragma once
// A small pitch for the state machine, ball and camera tests: a main camera
// carrying InGameState_Script and Camera_Script, a centre spot, a ball, a
// selection marker, a shadow, a clock (switched off: tests set the minute) and
// players added by each test. Players have no colliders, so nothing but the
// test hands the ball around.
#include <cmath>
#include <functional>
#include <string>

#include "match/Camera_Script.hpp"
#include "match/GoalKeeper_Script.hpp"
#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sombra_Script.hpp"
#include "match/Sphere.hpp"
#include "match_test_support.hpp"
#include "platform/driver.hpp"
#include "platform/render.hpp"
#include "presentation/GameManager.hpp"

namespace kb::statetest {

// Every clip lasts 1 s at speed 1.
using testing::AddPlayerClips;
using testing::AngleDiff;
using testing::YawOf;

// Unit vector from `from` to `to`.
inline Vec3 Dir(Vec3 from, Vec3 to) { return SafeNormalize(to - from); }

inline Animation& AnimOf(Component& c) { return *c.GetComponent<Animation>(); }
inline GameObject* Obj(Component& c) { return &c.gameObject(); }

struct MatchFixture {
  HeadlessDriver driver;
  Runtime& rt = driver.runtime();
  RecordingAdvertising ads;
  Scene& scene = rt.CreateScene("Football_Match");
  GameObject* cameraObject = nullptr;
  InGameState_Script* game = nullptr;
  Camera_Script* follow = nullptr;
  GameObject* centerObject = nullptr;
  GameObject* ballObject = nullptr;
  Sphere* ball = nullptr;
  Rigidbody* ballBody = nullptr;
  GameObject* marker = nullptr;
  GameObject* shadow = nullptr;
  GameManager* clock = nullptr;
  GameObject* mapCam = nullptr;
  GameObject* halfTime = nullptr;
  GameObject* fullTime = nullptr;
  GameObject* moreTime = nullptr;
  float dt = kDefaultFrameTime;

  explicit MatchFixture(std::uint64_t seed = 1, float frameTime = kDefaultFrameTime)
      : driver(seed, frameTime), dt(frameTime) {
    rt.SetAdvertising(&ads);
    cameraObject = &scene.CreateObject("Main Camera", "MainCamera");
    cameraObject->transform().SetPosition({0.0f, 20.0f, -30.0f});
    game = &cameraObject->AddComponent<InGameState_Script>();
    follow = &cameraObject->AddComponent<Camera_Script>();
    cameraObject->AddComponent<Camera>();

    centerObject = &scene.CreateObject("Centre spot");
    centerObject->transform().SetPosition({0.0f, 0.0f, 0.0f});
    game->center = &centerObject->transform();

    ballObject = &scene.CreateObject("Ball", "Ball");
    ballObject->transform().SetPosition({3.0f, 0.0f, 7.0f});
    ball = &ballObject->AddComponent<Sphere>();
    ballBody = &ballObject->AddComponent<Rigidbody>();
    ballBody->useGravity = false;
    ballObject->AddComponent<SphereCollider>().radius = 0.2f;
    game->sphere = ball;
    follow->target = &ballObject->transform();
    follow->targetOffsetPos = {0.0f, 20.0f, -30.0f};

    marker = &scene.CreateObject("Marker", "PlayerSelected");
    shadow = &scene.CreateObject("Shadow");
    ball->shadowBall = &shadow->transform();

    GameObject& ui = scene.CreateObject("Match UI");
    clock = &ui.AddComponent<GameManager>();
    clock->SetEnabled(false);  // the tests set the minute by hand

    mapCam = &scene.CreateObject("Map camera");
    halfTime = &scene.CreateObject("Half time panel");
    halfTime->SetActive(false);
    fullTime = &scene.CreateObject("Full time panel");
    fullTime->SetActive(false);
    moreTime = &scene.CreateObject("More time panel");
    game->mapCam = mapCam;
    game->halfTime = halfTime;
    game->fullTime = fullTime;
    game->moreTime = moreTime;
  }

  // A field player at `pos` facing `yawDeg` (0 = +z) with a hand bone. Its own
  // behaviour is switched off unless `behaves`; it starts selectable.
  Player_Script& AddPlayer(const std::string& tag, Vec3 pos, TypePlayer type = MIDDLER, bool behaves = false,
                           float yawDeg = 0.0f) {
    GameObject& o = scene.CreateObject(tag + " player", tag);
    o.transform().SetPosition(pos);
    o.transform().SetRotation(EulerDegrees({0.0f, yawDeg, 0.0f}));
    AddPlayerClips(o.AddComponent<Animation>());
    GameObject& hand = scene.CreateObject("hand", "Untagged", &o.transform());
    hand.transform().SetLocalPosition({0.3f, 1.9f, 0.2f});
    Player_Script& p = o.AddComponent<Player_Script>();
    p.type = type;
    p.sphere = ball;
    p.inGame = game;
    p.hand_bone = &hand.transform();
    SetSelectable(p, true);
    p.SetEnabled(behaves);
    return p;
  }

  GoalKeeper_Script& AddKeeper(const std::string& tag, Vec3 pos) {
    GameObject& o = scene.CreateObject(tag, tag);
    o.transform().SetPosition(pos);
    AddPlayerClips(o.AddComponent<Animation>());
    GoalKeeper_Script& k = o.AddComponent<GoalKeeper_Script>();
    k.sphere = ball;
    k.SetEnabled(false);
    return k;
  }

  static void SetSelectable(Player_Script& p, bool on) {
    p.temporallyUnselectable = !on;
    p.timeToBeSelectable = on ? -1.0f : 1.0f;
  }

  void Step(int n = 1) { driver.Step(n); }
  // Steps until `done`; fails the calling test's expectation through the return value.
  bool StepUntil(const std::function<bool()>& done, int maxFrames) { return driver.StepUntil(done, maxFrames); }

  // Runs the first frame (every Start, the kick-off set-up) and puts the
  // match into open play.
  void BeginInPlay() {
    Step(1);
    game->state = PLAYING;
  }
  // Reports the ball over a line as the boundary triggers do.
  void ReportOut(InGameState phase) {
    game->state = phase;
    game->timeToChangeState = 2.0f;
    ball->owner = nullptr;
  }
  Vec3 BallPos() const { return ballObject->transform().position(); }
};

}  // namespace kb::statetest
