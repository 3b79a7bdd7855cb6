#include "match/Camera_Script.hpp"

#include <algorithm>
#include <cmath>

#include "match/InGameState_Script.hpp"
#include "platform/game_object.hpp"
#include "platform/math.hpp"
#include "platform/render.hpp"

namespace kb {

void Camera_Script::LateUpdate() {
  const InGameState_Script* game = GetComponent<InGameState_Script>();
  if (!game || !target) return;
  Transform& cam = transform();
  switch (game->state) {
    case PLAYING:
    case PREPARE_TO_KICK_OFF:
    case GOAL_KICK_RUNNING:
    case GOAL_KICK_KICKING: {
      oldPos = cam.position();
      const Vec3 focus = keepInView ? glm::mix(target->position(), keepInView->position(), kKeepInViewShare)
                                    : target->position();
      const Vec3 wanted = focus + targetOffsetPos;
      // A fixed share per frame, deliberately not scaled by the frame time.
      cam.SetPosition(oldPos + (wanted - oldPos) * kFollow);
      if (keepInView)
        cam.LookAt(focus);
      else
        cam.LookAt(*target);
      FadePictureShift();
      break;
    }
    case CORNER_CHASING:
    case CORNER_DOING:
      if (const GameObject* taker = game->candidateToThrowIn()) {
        const Transform& t = taker->transform();
        cam.SetPosition(t.position() - t.forward() * kCornerBack + t.up() * kCornerUp);
        cam.LookAt(*target);
      }
      KeepPictureInside();
      break;
    case CORNER_DOING_2:
    case CORNER_DONE:
      KeepPictureInside();  // the camera holds the corner view
      break;
    default:
      break;  // every other phase: the camera holds still
  }
}

void Camera_Script::KeepPictureInside() {
  if (Camera* camera = GetComponent<Camera>())
    camera->viewShift = ShiftInside(transform().position(), transform().forward(), viewBounds);
}

// Back in the follow phases the shift goes at the follow's own share per
// frame, so the picture runs on a straight line from the corner view to the
// follow view with no jump.
void Camera_Script::FadePictureShift() {
  if (Camera* camera = GetComponent<Camera>()) camera->viewShift *= 1.0f - kFollow;
}

Vec3 Camera_Script::ShiftInside(Vec3 from, Vec3 forward, Vec2 bounds) {
  if (bounds.x <= 0.0f || bounds.y <= 0.0f) return Vec3(0.0f);
  // How far along `forward` one axis comes inside its bound; < 0: never.
  const auto run = [](float p, float f, float bound) {
    const float over = std::fabs(p) - bound;
    if (over <= 0.0f) return 0.0f;
    if (f * p >= 0.0f) return -1.0f;  // looking outwards
    return over / std::fabs(f);
  };
  const float rx = run(from.x, forward.x, bounds.x), rz = run(from.z, forward.z, bounds.y);
  if (rx < 0.0f || rz < 0.0f) return Vec3(0.0f);
  const float t = std::max(rx, rz);
  return t <= kMaxSlide ? forward * t : Vec3(0.0f);
}

}  // namespace kb
