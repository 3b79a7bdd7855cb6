#pragma once
// Where the ball is, not only what it entered: a line volume calls the ball
// out whenever the ball overlaps it or lies above it, so a ball that reached
// a line without entering its volume in open play (thrown from inside it,
// carried over it between two physics steps, lifted over its top) is out too.
#include "platform/game_object.hpp"
#include "platform/physics.hpp"

namespace kb {

inline bool BallOverLineVolume(const GameObject& volume, const GameObject& ball) {
  const BoxCollider* box = volume.GetComponent<BoxCollider>();
  const Collider* shape = ball.GetComponent<SphereCollider>();
  if (!box || !shape) return false;
  const Bounds v = box->bounds(), b = shape->bounds();
  const Vec3 vmin = v.min(), vmax = v.max(), bmin = b.min(), bmax = b.max();
  // No top: a ball above the volume is beyond the line as well.
  return bmax.x > vmin.x && bmin.x < vmax.x && bmax.z > vmin.z && bmin.z < vmax.z && bmax.y > vmin.y;
}

}  // namespace kb
