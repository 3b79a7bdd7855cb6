#include "match/Camera_Script.hpp"

#include "match/InGameState_Script.hpp"
#include <algorithm>
#include <cmath>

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
      break;
    }
    case CORNER_CHASING:
    case CORNER_DOING:
      if (const GameObject* taker = game->candidateToThrowIn()) {
        const Transform& t = taker->transform();
        cam.SetPosition(t.position() - t.forward() * kCornerBack + t.up() * kCornerUp);
        cam.LookAt(*target);
      }
      break;
    default:
      break;  // every other phase: the camera holds still
  }
  KeepPictureInside();
}

void Camera_Script::KeepPictureInside() {
  if (Camera* camera = GetComponent<Camera>())
    camera->viewShift = ShiftInside(transform().position(), target->position(), viewBounds);
}

Vec3 Camera_Script::ShiftInside(Vec3 from, Vec3 target, Vec2 bounds) {
  if (bounds.x <= 0.0f || bounds.y <= 0.0f) return Vec3(0.0f);
  // The share of the way to the target that brings one axis inside its bound.
  const auto share = [](float p, float t, float bound) {
    const float over = std::fabs(p) - bound;
    if (over <= 0.0f) return 0.0f;
    const float run = std::fabs(p - t);
    return run > 0.0f ? std::min(1.0f, over / run) : 1.0f;
  };
  const float s = std::max(share(from.x, target.x, bounds.x), share(from.z, target.z, bounds.y));
  return (target - from) * s;
}

}  // namespace kb
