#pragma once
// A goal line (byline): reports the ball going out for a corner or a goal
// kick, and sends back field players who run over it.
#include "platform/component.hpp"

namespace kb {

class Collider;
class GameObject;
class Sphere;
class Transform;

class Corner_Script : public Component {
 public:
  Transform* downPosition = nullptr;  // scene: corner point at one end of this line
  Transform* upPosition = nullptr;    // scene: corner point at the other end
  GameObject* area = nullptr;         // scene: box collider where players gather for a corner
  Transform* point_goalkick = nullptr;  // scene: goal-kick spot of this end
  GameObject* goalKeeper = nullptr;   // scene: keeper of this end
  Sphere* sphere = nullptr;           // the first Sphere in the scene, taken on start

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace kb
