/*
 * Works out shot strength, shot direction and pass target from positions and facing, with angles
 * measured on the ground. It keeps no state: settings come in with each call.
 */
#include "match/play_assist.hpp"

#include <algorithm>
#include <cmath>

#include "platform/game_object.hpp"
#include "platform/transform.hpp"

namespace kb::assist {

namespace {
Vec3 FlatDir(Vec3 v) { return SafeNormalize(Vec3(v.x, 0.0f, v.z)); }
// Rounding can push the dot product just past 1, where acos returns NaN; the clamp prevents it.
float AngleDeg(Vec3 a, Vec3 b) {
  return std::acos(std::clamp(glm::dot(FlatDir(a), FlatDir(b)), -1.0f, 1.0f)) * kRadToDeg;
}
}  // namespace

float Charge(float seconds) { return std::clamp(seconds / kFullCharge, 0.0f, 1.0f); }

float ShotSpeed(float charge) { return 24.0f + 6.0f * std::clamp(charge, 0.0f, 1.0f); }

Vec3 ShotDirection(const PlayAssist& a, Vec3 from, Vec3 facing) {
  const Vec3 f = FlatDir(facing);
  if (a.aimConeDeg <= 0.0f || !a.goal || f == Vec3(0.0f)) return f;
  const Vec3 goal = a.goal->position();
  if (AngleDeg(f, goal - from) > a.aimConeDeg) return f;
  // Along the goal line (the goal's right) and out of the goal towards play.
  Vec3 across = FlatDir(a.goal->right());
  if (across == Vec3(0.0f)) across = kRight;
  Vec3 out{-across.z, 0.0f, across.x};
  if (glm::dot(out, from - goal) < 0.0f) out = -out;
  // Where the facing crosses the goal line.
  const float closing = -glm::dot(f, out);
  // Standing 10 from the line with `closing` 0.5, the ball runs 10 / 0.5 = 20 along `f` before
  // crossing. A facing along the line or away from it never crosses, and counts as central.
  const float cross = closing > 1e-3f ? glm::dot(from + f * (glm::dot(from - goal, out) / closing) - goal, across) : 0.0f;
  float side = cross > 0.5f ? 1.0f : cross < -0.5f ? -1.0f : 0.0f;
  if (side == 0.0f) {
    const float keeper = a.keeper ? glm::dot(a.keeper->position() - goal, across) : 0.0f;
    // A central keeper, or none, sends the shot to the positive side.
    side = keeper > 0.0f ? -1.0f : 1.0f;
  }
  const Vec3 aim = goal + across * (side * (a.goalHalfWidth - kInsidePost));
  return FlatDir(aim - from);
}

GameObject* PassReceiver(const PlayAssist& a, const GameObject& self, Vec3 facing,
                         const std::vector<GameObject*>& mates) {
  if (a.aimConeDeg <= 0.0f) return nullptr;
  const Vec3 from = self.transform().position();
  GameObject* best = nullptr;
  // Starting at the cone's limit lets one comparison test both cone and best; on equal angles the
  // later mate wins.
  float bestAngle = a.aimConeDeg;
  for (GameObject* mate : mates) {
    if (!mate || mate == &self) continue;
    const Vec3 d = mate->transform().position() - from;
    if (Length(Vec3(d.x, 0.0f, d.z)) > kPassReach) continue;
    const float angle = AngleDeg(facing, d);
    if (angle <= bestAngle) bestAngle = angle, best = mate;
  }
  return best;
}

}  // namespace kb::assist
