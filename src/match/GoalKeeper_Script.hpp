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
class Animation;
class Rigidbody;
class MatchPhase;

class GoalKeeper_Script : public Component {
 public:
  std::string Name;
  GoalKeeper_State state = keeper_state::RESTING;
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  Transform* centro_campo = nullptr;  // scene: centre of the pitch
  Sphere* sphere = nullptr;           // scene
  Vec3 initial_Position{0.0f};
  Transform* hand_bone = nullptr;     // scene
  float timeToSacar = 1.0f;
  CapsuleCollider* capsuleCollider = nullptr;  // scene

  // Capsule axes: sideways while diving, upright otherwise.
  static constexpr int kCapsuleSideways = 0;
  static constexpr int kCapsuleUpright = 1;

  void Start() override;
  void Update() override;
  void OnCollisionStay(const Collision& collision) override;

  // Turns about the vertical by 10 * L.x / |L| degrees, L = `target` in the
  // keeper's local frame, then runs 6 units/s along the new forward. Returns |L|
  // as it was before the turn. A target exactly behind (L.x = 0, L.z < 0)
  // turns it 100 degrees to the right, as a field player's sharp turn does. A
  // target exactly at the keeper's origin gives no turn that frame (the keeper
  // still runs straight on).
  float RunTowards(const Vec3& target);

 private:
  void HoldBallInHand();
  void Dive(const char* clip, float slidePerSecond);
  Animation* animation() const;
  Rigidbody* ballBody() const;
  MatchPhase* match() const;
};

}  // namespace kb
