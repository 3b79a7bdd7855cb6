#pragma once
// A goal line (byline): reports the ball going out for a corner or a goal
// kick, and sends back field players who run over it.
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
  void OnTriggerEnter(Collider& other) override;
  // A ball that is beyond the line in open play is out whoever stands where:
  // a ball that never entered in open play (thrown from a spot inside the
  // volume, carried in during a restart) is called on the next step.
  void OnTriggerStay(Collider& other) override;
  // The same by position, every frame of open play.
  void Update() override;

 private:
  void CallBallOut(InGameState_Script& game, GameObject& ball);
};

}  // namespace kb
