#pragma once
// Low dive volume in front of a goal (see GoalKeeperJump).
#include "platform/component.hpp"

namespace kb {

class Collider;
class GoalKeeper_Script;

class GoalKeeperJump_Down : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  GoalKeeper_Script* goalKeeper = nullptr;  // scene: the keeper of this goal

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace kb
