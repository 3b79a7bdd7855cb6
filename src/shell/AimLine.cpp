/*
 * Decides after each frame's updates whether the line shows, then lays it from the ball along the
 * assisted shot direction.
 */
#include "shell/AimLine.hpp"

#include "match/Sphere.hpp"
#include "platform/game_object.hpp"
#include "shell/LevelChallenge.hpp"

namespace kb {

void AimLine::LateUpdate() {
  if (!line) return;
  const bool aiming = challenge && ball && footballer && challenge->playing() && !challenge->struck() &&
                      ball->owner == footballer;
  if (line->activeSelf() != aiming) line->SetActive(aiming);
  if (!aiming) return;
  const Transform& who = footballer->transform();
  const Vec3 dir = assist::ShotDirection(ball->assist, who.position(), who.forward());
  // Without a direction there is nothing to turn towards, so the last pose stays.
  if (dir == Vec3(0.0f)) return;
  const Vec3 from = ball->transform().position();
  // The strip is centred, so moving it half its length puts its near end at the ball.
  line->transform().SetPosition(Vec3(from.x, 0.03f, from.z) + dir * (kLength * 0.5f));
  line->transform().SetRotation(LookRotation(dir));
}

}  // namespace kb
