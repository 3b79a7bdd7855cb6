/*
 * Converts world-space requests into the stored local values and composes local values back into
 * world space. Setters end in Touch, directly or through another setter, and descendants notice
 * the change when they next compare pose stamps.
 */
#include "platform/transform.hpp"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>


namespace kb {

void Transform::SetPosition(const Vec3& p) {
  // An axis on which the parent's scale is 0 gets a local value of 0.
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

Quat Transform::CachedWorldRotation() const {
  const std::uint64_t stamp = poseStamp();
  // Needs a parent, which rotation() checks first. Stamps start at 1, so the initial 0 forces the
  // first composition.
  if (stamp != worldRotationStamp_) {
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    worldRotationStamp_ = stamp;
  }
  return worldRotation_;
}

void Transform::SetRotation(const Quat& q) {
  const Quat n = glm::normalize(q);
  // World is parent * local, so the parent is undone on the left: under a parent yawed 90 degrees,
  // a world yaw of 120 is stored as 30.
  StoreLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * n) : n);
  Touch();
}

void Transform::SetForward(const Vec3& dir) {
  if (glm::length(dir) <= 1e-12f) return;
  SetRotation(LookRotation(dir, kUp));
}

Mat4 Transform::localToWorldMatrix() const {
  // Scale applies first, then rotation, then translation, the same order as TransformPoint.
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::UnscaledInParent(Vec3 p) const {
  for (int i = 0; i < 3; ++i) p[i] = localScale_[i] != 0.0f ? p[i] / localScale_[i] : 0.0f;
  return p;
}

Vec3 Transform::TransformDirection(const Vec3& local) const { return rotation() * local; }

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 dir = target - position();
  if (glm::length(dir) <= 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vec3& eulerDeg, Space space) {
  const Quat q = EulerDegrees(eulerDeg);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world case puts q on the
    // left.
    StoreLocalRotation(glm::normalize(localRotation_ * q));
    Touch();
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Translate(const Vec3& delta, Space space) {
  // An own-axes delta is rotated but not scaled, so its length stays in world units.
  SetPosition(position() + (space == Space::World ? delta : rotation() * delta));
}

}  // namespace kb
