#pragma once
// The match camera: follows its target smoothly in open play, at kick-offs and
// goal kicks, stands behind the corner taker during a corner and holds still
// in every other phase. Sits on the main camera next to InGameState_Script.
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace kb {

class Transform;

class Camera_Script : public Component {
 public:
  Transform* target = nullptr;     // scene: what the camera follows and looks at (the ball)
  Vec3 targetOffsetPos{0.0f};      // scene: wanted camera position minus target position, world axes
  Vec3 oldPos{0.0f};               // camera position at the start of the current follow step

  // Share of the remaining distance closed per frame (not scaled by frame time).
  static constexpr float kFollow = 0.05f;
  static constexpr float kCornerBack = 15.0f;  // corner view: units behind the taker
  static constexpr float kCornerUp = 3.0f;     // corner view: units above the taker

  void LateUpdate() override;
};

}  // namespace kb
