#pragma once
// A coin burst: coin icons jump one after another from their rest place to a
// target point, shrink and fade, with the coin sound per icon, then go back
// to rest. It only animates; the coins are credited by whoever plays it.
#include <vector>

#include "platform/component.hpp"
#include "platform/routine.hpp"

namespace kb {

class Transform;

class CollectCoinsAnimation : public Component {
 public:
  static constexpr float kCoinInterval = 0.1f;  // between two icons' starts
  static constexpr float kTweenSeconds = 0.5f;
  static constexpr float kResetAfter = 1.0f;    // after the last icon started
  static constexpr float kJumpPower = 10.0f;

  std::vector<Transform*> coins;  // icons with an Image, hidden at (0, 0, 0) while idle
  float pointX = 0.0f;            // local target of the jump
  float pointY = 0.0f;
  float initialScaleXY = 1.0f;    // rest scale, from the first coin on start

  void Start() override;
  void PlayCoinAnimation();
  void ResetCoinPositions();

 private:
  Routine Burst();
};

}  // namespace kb
