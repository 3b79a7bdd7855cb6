#pragma once
// A small pitch for field-player tests: a main camera with the state machine
// and a camera, a ball, a clock and players added by the test. The state
// machine, the ball's own behaviour and the clock are switched off so each test
// drives Player_Script alone and sets their fields by hand.
#include <cmath>
#include <string>
#include <vector>

#include "match/InGameState_Script.hpp"
#include "match/Player_Script.hpp"
#include "match/Sphere.hpp"
#include "match_test_support.hpp"
#include "platform/driver.hpp"
#include "platform/render.hpp"
#include "presentation/GameManager.hpp"

namespace kb::testing {

struct PlayerFixture {
  HeadlessDriver driver;
  Runtime& rt = driver.runtime();
  RecordingAdvertising ads;
  Scene& scene = rt.CreateScene("Football_Match");
  GameObject* cameraObject = nullptr;
  InGameState_Script* game = nullptr;
  Camera* camera = nullptr;
  GameObject* ballObject = nullptr;
  Sphere* ball = nullptr;
  Rigidbody* ballBody = nullptr;
  GameManager* clock = nullptr;
  float dt = kDefaultFrameTime;
  std::vector<Player_Script*> added;

  explicit PlayerFixture(std::uint64_t seed = 1) : driver(seed) {
    rt.SetAdvertising(&ads);
    cameraObject = &scene.CreateObject("Main Camera", "MainCamera");
    game = &cameraObject->AddComponent<InGameState_Script>();
    game->SetEnabled(false);
    camera = &cameraObject->AddComponent<Camera>();

    ballObject = &scene.CreateObject("Ball", "Ball");
    ballObject->transform().SetPosition({50.0f, 0.2f, 50.0f});  // out of everyone's way
    ball = &ballObject->AddComponent<Sphere>();
    ball->SetEnabled(false);
    ballBody = &ballObject->AddComponent<Rigidbody>();
    ballBody->useGravity = false;
    ballObject->AddComponent<SphereCollider>().radius = 0.2f;
    ball->inGame = game;
    game->sphere = ball;

    GameObject& ui = scene.CreateObject("Match UI");
    clock = &ui.AddComponent<GameManager>();
    clock->SetEnabled(false);
  }

  // A field player standing at `pos` facing `yawDeg` (0 = +z), with a head bone.
  Player_Script& AddPlayer(const std::string& tag, Vec3 pos, float yawDeg = 0.0f, const std::string& name = "Player") {
    GameObject& o = scene.CreateObject(name, tag);
    o.transform().SetPosition(pos);
    o.transform().SetRotation(EulerDegrees({0.0f, yawDeg, 0.0f}));
    AddPlayerClips(o.AddComponent<Animation>());
    o.AddComponent<CapsuleCollider>();
    GameObject& head = scene.CreateObject(name + " head", "Untagged", &o.transform());
    head.transform().SetLocalPosition({0.0f, 1.7f, 0.0f});
    Player_Script& p = o.AddComponent<Player_Script>();
    p.sphere = ball;
    p.inGame = game;
    p.headTransform = &head.transform();
    added.push_back(&p);
    return p;
  }

  // Runs the first frame (Start for everyone). With `hold`, every player waits
  // in THROW_IN (a state that does nothing) so the test starts from the scene pose.
  void Begin(bool hold = true) {
    if (hold)
      for (Player_Script* p : added) p->state = player_state::THROW_IN;
    driver.Step(1);
  }

  static void MakeSelectable(Player_Script& p) {
    p.timeToBeSelectable = -1.0f;
    p.temporallyUnselectable = false;
  }
  static Animation& AnimOf(Player_Script& p) { return *p.GetComponent<Animation>(); }

  void Step(int n = 1) { driver.Step(n); }

  // A contact report from the ball, as the physics step delivers it.
  void Touch(Player_Script& p) {
    Collision c;
    c.gameObject = ballObject;
    c.collider = ballObject->GetComponent<SphereCollider>();
    c.rigidbody = ballBody;
    p.OnCollisionStay(c);
  }
  void PlaceBallInFrameOf(Player_Script& p, Vec3 local) {
    ballObject->transform().SetPosition(p.transform().TransformPoint(local));
  }
};

}  // namespace kb::testing
