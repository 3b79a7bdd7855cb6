#pragma once
// A touchline: sets up the throw-in when the line judge calls the ball out
// over it, and sends back field players who run over it.
#include "platform/component.hpp"

namespace kb {

class GameObject;
class InGameState_Script;

class Collider;
class Sphere;

class Banda_Script : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  Sphere* sphere = nullptr;  // the first Sphere in the scene, taken on start

  void Start() override;
  // Field players who run over the line go back (the ball's own calls come
  // from the line judge, by where the ball is).
  void OnTriggerEnter(Collider& other) override;
  // The ball is out over this line: the hold-off starts and the restart is set.
  void CallBallOut(InGameState_Script& game, GameObject& ball);
};

}  // namespace kb
