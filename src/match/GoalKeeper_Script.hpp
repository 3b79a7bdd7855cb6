#pragma once
// A goalkeeper: rests, runs at the ball, catches low balls, throws out, dives.
#include <string>

#include "match/match_types.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace kb {

class Transform;
class Sphere;
class CapsuleCollider;

class GoalKeeper_Script : public Component {
 public:
  std::string Name;
  GoalKeeper_State state = keeper_state::RESTING;
  Transform* centro_campo = nullptr;  // scene: centre of the pitch
  Sphere* sphere = nullptr;           // scene
  Vec3 initial_Position{0.0f};
  Transform* hand_bone = nullptr;     // scene
  float timeToSacar = 1.0f;
  CapsuleCollider* capsuleCollider = nullptr;  // scene

  void Start() override;
  void Update() override;
  void OnCollisionStay(const Collision& collision) override;
};

}  // namespace kb
