/*
 * While a non-kinematic ball touches the body with its centre above capHeight, keeps it moving
 * sideways off the body's axis at shedSpeed or more, leaving its vertical speed alone.
 */
#include "content/head_top.hpp"

#include <cmath>

#include "match/match_types.hpp"
#include "platform/game_object.hpp"
#include "platform/physics.hpp"

namespace kb::content {

void HeadTop::OnCollisionStay(const Collision& collision) {
  GameObject* ball = collision.gameObject;
  Rigidbody* body = collision.rigidbody;
  if (!ball || !body || body->isKinematic() || !ball->CompareTag(tags::kBall)) return;
  const Vec3 local = transform().InverseTransformPoint(ball->transform().position());
  if (local.y <= capHeight) return;

  // Off the side it already leans to; from dead centre, off the back.
  Vec3 away{local.x, 0.0f, local.z};
  const float lean = std::hypot(away.x, away.z);
  // Too short an offset has no usable direction, and dividing by zero would give NaN.
  away = lean > 1e-3f ? away / lean : Vec3(0.0f, 0.0f, -1.0f);
  Vec3 dir = transform().TransformDirection(away);
  dir.y = 0.0f;
  dir = SafeNormalize(dir);

  const Vec3 v = body->velocity();
  const float along = v.x * dir.x + v.z * dir.z;
  // Adds just the shortfall: with shedSpeed 2 and along 0.5 it adds 1.5, so repeated contacts
  // don't pile up speed.
  if (along < shedSpeed) body->SetVelocity(v + dir * (shedSpeed - along));
}

}  // namespace kb::content
