#pragma once
// The ball: reads the stick and buttons, carries the ball at its owner's feet,
// chooses the user's controlled player and the opponent who chases.
#include <vector>

#include "platform/component.hpp"
#include "match/play_assist.hpp"
#include "platform/math.hpp"

namespace kb {

class GameObject;
class Transform;
class MatchPhase;

class Sphere : public Component {
 public:
  // Pointers into its own scene: the scene frees those objects only when it
  // unloads, with the ball (scene.hpp). The owner, the controlled player and
  // the last candidate change during play, but only among the scene's players.
  GameObject* owner = nullptr;        // the field player carrying the ball
  GameObject* inputPlayer = nullptr;  // the user's controlled player
  std::vector<GameObject*> players;
  std::vector<GameObject*> oponents;
  Transform* shadowBall = nullptr;          // set in the scene
  Transform* blobPlayerSelected = nullptr;  // found by tag "PlayerSelected"
  float timeToSelectAgain = 0.0f;
  GameObject* lastCandidatePlayer = nullptr;
  float fHorizontal = 0.0f;
  float fVertical = 0.0f;
  bool bPassButton = false;
  bool bShootButton = false;
  bool pressiPhoneShootButton = false;  // on-screen button latches
  bool pressiPhonePassButton = false;
  MatchPhase* inGame = nullptr;
  float timeShootButtonPressed = 0.0f;
  PlayAssist assist;          // scene: help for the user's controls (off in the match)
  float shotCharge = 0.0f;    // with a held shot: the controlled player's charge, 0..1

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void ActivateNearestPlayer();
  void ActivateNearestOponent();
};

}  // namespace kb
