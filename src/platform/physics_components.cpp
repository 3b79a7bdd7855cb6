/*
 * Gives colliders their world bounds and passes enabled colliders and rigid bodies to the
 * runtime's physics world, which reads their fields at each step. Enabling adds a component and
 * disabling or destroying removes it. Velocity setters and forces change only the body's own
 * fields; the step copies them into the engine and writes the resulting velocities back.
 */
#include <algorithm>
#include <cmath>

#include "platform/game_object.hpp"
#include "platform/physics.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {
// World bounds of a local box (centre, half extents) under the object's transform.
Bounds TransformedBox(const Transform& t, const Vec3& center, const Vec3& half) {
  const Mat4 m = t.localToWorldMatrix();
  const Vec3 c = Vec3(m * Vec4(center, 1.0f));
  Vec3 e(0.0f);
  // Each matrix column is a box axis with scale and rotation applied; summing their absolute reach
  // gives the enclosing upright box. Half extents (2, 1, 1) turned 90 degrees about z become (1,
  // 2, 1).
  for (int axis = 0; axis < 3; ++axis) {
    const Vec3 col = Vec3(m[axis]) * half[axis];
    e += glm::abs(col);
  }
  return {c, e};
}
}  // namespace

Bounds Collider::TransformedBoxBounds(const Vec3& half) const {
  const std::uint64_t stamp = transform().poseStamp();
  // Centre and size are compared too, since they can change while the pose stamp stays the same.
  if (stamp != boxStamp_ || center != boxCenter_ || half != boxHalf_) {
    boxBounds_ = TransformedBox(transform(), center, half);
    boxStamp_ = stamp;
    boxCenter_ = center;
    boxHalf_ = half;
  }
  return boxBounds_;
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponent<Rigidbody>(); }

void Collider::Awake() {}
void Collider::OnEnable() { runtime().physics().Add(*this); }
void Collider::OnDisable() { runtime().physics().Remove(*this); }
void Collider::OnDestroy() { runtime().physics().Remove(*this); }

Bounds SphereCollider::bounds() const {
  const Vec3 s = glm::abs(transform().lossyScale());
  // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1, 2,
  // 3) gives 1.5.
  const float r = radius * std::max({s.x, s.y, s.z});
  return {transform().TransformPoint(center), Vec3(r)};
}

void CapsuleCollider::SetDirection(int axis) {
  // Clamped before the comparison, so an out-of-range axis that lands on the current one does not
  // force a rebuild.
  axis = std::clamp(axis, 0, 2);
  if (axis == direction_) return;
  direction_ = axis;
  MarkShapeDirty();
}

Bounds CapsuleCollider::bounds() const {
  Vec3 half(radius);
  // Height includes the round caps, so it never counts as less than two radii.
  half[direction_] = std::max(height * 0.5f, radius);
  return TransformedBoxBounds(half);
}

Bounds CylinderCollider::bounds() const {
  Vec3 half(radius);
  half[std::clamp(direction, 0, 2)] = height * 0.5f;
  return TransformedBoxBounds(half);
}

Bounds BoxCollider::bounds() const { return TransformedBoxBounds(size * 0.5f); }

Bounds PlaneCollider::bounds() const {
  const Vec3 p = transform().position();
  return {Vec3(0.0f, p.y, 0.0f), Vec3(1e6f, 0.0f, 1e6f)};
}

bool BoxCollider2D::OverlapPoint(Vec2 p) const {
  const Vec3 pos = transform().position();
  const Vec3 s = transform().lossyScale();
  const Vec2 c = Vec2(pos.x, pos.y) + offset * Vec2(s.x, s.y);
  // The absolute value keeps the half size positive under mirrored scale; rotation is ignored.
  const Vec2 half = glm::abs(size * Vec2(s.x, s.y)) * 0.5f;
  return std::abs(p.x - c.x) <= half.x && std::abs(p.y - c.y) <= half.y;
}

void Rigidbody::Awake() {}
void Rigidbody::OnEnable() { runtime().physics().Add(*this); }
void Rigidbody::OnDisable() { runtime().physics().Remove(*this); }
void Rigidbody::OnDestroy() { runtime().physics().Remove(*this); }

void Rigidbody::SetKinematic(bool on) {
  if (on == kinematic_) return;
  kinematic_ = on;
  if (on) {
    velocity_ = Vec3(0.0f);
    angularVelocity_ = Vec3(0.0f);
  }
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (kinematic_) return;
  velocity_ = v;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (kinematic_) return;
  angularVelocity_ = w;
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
  if (kinematic_) return;
  // A mass of zero or less counts as 1, as it does when the body is built.
  const float m = mass > 0.0f ? mass : 1.0f;
  switch (mode) {
    case ForceMode::Force: pendingForce_ += f; break;
    // Scaled by mass so that the engine's division by mass cancels out.
    case ForceMode::Acceleration: pendingForce_ += f * m; break;
    // Takes effect at once, without waiting for the step: an impulse of 6 on mass 2 adds 3 to the
    // velocity.
    case ForceMode::Impulse: SetVelocity(velocity_ + f / m); break;
    case ForceMode::VelocityChange: SetVelocity(velocity_ + f); break;
  }
}

}  // namespace kb
