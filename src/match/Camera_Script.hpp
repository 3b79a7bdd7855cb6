#pragma once
// The match camera: follows its target smoothly in open play, at kick-offs and
// goal kicks, stands behind the corner taker during a corner and holds still
// in every other phase. Sits on the main camera next to InGameState_Script.
// Its transform is what play reads (the stick steers along its axes); the
// corner view's picture is drawn from a point kept inside the boards
// (Camera::viewShift).
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace kb {

class Transform;

class Camera_Script : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  Transform* target = nullptr;     // scene: what the camera follows and looks at (the ball)
  Vec3 targetOffsetPos{0.0f};      // scene: wanted camera position minus target position, world axes
  Vec3 oldPos{0.0f};               // camera position at the start of the current follow step
  // scene: half the width (x) and length (z) of the ground the corner view's
  // picture is taken from, centred on the origin (inside the boards); 0
  // leaves it free. Open play is drawn from where the camera is.
  Vec2 viewBounds{0.0f};
  // scene, optional: someone kept in view with the target. The camera then
  // follows a point between the two, nearer the one kept in view: the view
  // reaches further ahead of its focus than behind it, and a level where the
  // user chases the ball towards the camera must keep the user's own
  // footballer on screen.
  const Transform* keepInView = nullptr;
  static constexpr float kKeepInViewShare = 0.65f;

  // Share of the remaining distance closed per frame (not scaled by frame time).
  static constexpr float kFollow = 0.05f;
  static constexpr float kCornerBack = 15.0f;  // corner view: units behind the taker
  static constexpr float kCornerUp = 3.0f;     // corner view: units above the taker
  static constexpr float kMaxSlide = kCornerBack;  // the picture moves no further forward

  void LateUpdate() override;

  // How far to move a picture taken at `from` forward along its line of
  // sight (`forward`, a unit vector) so it is taken inside `bounds` (x, z
  // half-extents). Zero when it is inside already, when `bounds` is zero, or
  // when the line never gets inside within kMaxSlide.
  static Vec3 ShiftInside(Vec3 from, Vec3 forward, Vec2 bounds);

 private:
  void KeepPictureInside();
  void FadePictureShift();
};

}  // namespace kb
