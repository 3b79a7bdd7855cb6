#pragma once
// Dive volumes in front of a goal. The volume's tag ("GoalKeeper_Jump_Left" or
// "GoalKeeper_Jump_Right") picks the side; GoalKeeperJump starts a high dive,
// GoalKeeperJump_Down a low one.
#include "platform/component.hpp"

namespace kb {

class Collider;
class GoalKeeper_Script;

// True when `ball` is tagged "Ball" and its body, not kinematic, moves faster
// than 5 units/s at the keeper: the angle between the keeper's forward and the
// ball's direction of travel, in the game's rough degrees (radians × 57), lies
// strictly between 90 and 270.
bool BallWarrantsDive(const GoalKeeper_Script& keeper, Collider& ball);

class GoalKeeperJump : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  GoalKeeper_Script* goalKeeper = nullptr;  // scene: the keeper of this goal

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace kb
