#pragma once
// Low dive volume in front of a goal (see GoalKeeperJump).
#include "platform/component.hpp"

namespace kb {

class Collider;
class GoalKeeper_Script;

class GoalKeeperJump_Down : public Component {
 public:
  GoalKeeper_Script* goalKeeper = nullptr;  // scene: the keeper of this goal

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace kb
