#pragma once
// The top of a player's or keeper's head does not hold the ball. The rounded
// cap of a kinematic capsule balances a ball dropped on its axis for good (and
// one a centimetre off it for well over a second), where a real head sheds it
// at once: a loose ball resting on the cap is eased off over the side.
#include "platform/component.hpp"

namespace kb::content {

class HeadTop : public Component {
 public:
  float capHeight = 0.0f;  // ball centre above this, in the body's frame: on the head's top
  float shedSpeed = 0.0f;  // sideways speed off the top, units/s

  void OnCollisionStay(const Collision& collision) override;
};

}  // namespace kb::content
