#include "match/Camera_Script.hpp"

#include "match/InGameState_Script.hpp"
#include "platform/game_object.hpp"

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
      const Vec3 wanted = target->position() + targetOffsetPos;
      // A fixed share per frame, deliberately not scaled by the frame time.
      cam.SetPosition(oldPos + (wanted - oldPos) * kFollow);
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
}

}  // namespace kb
