#pragma once
// A goal line (byline): sets up the corner or goal kick when the line judge
// calls the ball out over it, and sends back field players who run over it.
#include "platform/component.hpp"

namespace kb {

class InGameState_Script;

class Collider;
class GameObject;
class Sphere;
class Transform;

class Corner_Script : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  Transform* downPosition = nullptr;  // scene: corner point at one end of this line
  Transform* upPosition = nullptr;    // scene: corner point at the other end
  GameObject* area = nullptr;         // scene: box collider where players gather for a corner
  Transform* point_goalkick = nullptr;  // scene: goal-kick spot of this end
  GameObject* goalKeeper = nullptr;   // scene: keeper of this end
  Sphere* sphere = nullptr;           // the first Sphere in the scene, taken on start

  void Start() override;
  // Field players who run over the line go back (the ball's own calls come
  // from the line judge, by where the ball is).
  void OnTriggerEnter(Collider& other) override;
  // The ball is out over this line: the hold-off starts and the restart is set.
  void CallBallOut(InGameState_Script& game, GameObject& ball);
};

}  // namespace kb
