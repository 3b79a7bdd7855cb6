#include "platform/math.hpp"

#include <cmath>

namespace kb {

namespace {
// Most turns are about one axis (a yaw): the other two turns by exactly +0
// degrees are made once, by the same call.
const Quat kNoPitch = glm::angleAxis(0.0f, kRight);
const Quat kNoRoll = glm::angleAxis(0.0f, kForward);
bool IsPlusZero(float a) { return a == 0.0f && !std::signbit(a); }
}  // namespace

Quat EulerDegrees(const Vec3& e) {
  const Quat yaw = glm::angleAxis(e.y * kDegToRad, kUp);
  const Quat pitch = IsPlusZero(e.x) ? kNoPitch : glm::angleAxis(e.x * kDegToRad, kRight);
  const Quat roll = IsPlusZero(e.z) ? kNoRoll : glm::angleAxis(e.z * kDegToRad, kForward);
  return yaw * pitch * roll;
}

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 ToEulerDegrees(const Quat& qIn) {
  // Rotation matrix R = Ry * Rx * Rz; read the angles back from its entries.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // m[col][row]. Forward column (R * z) = (sy*cx, -sx, cy*cx).
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  const float pitch = std::asin(sx);
  float yaw = 0.0f;
  float roll = 0.0f;
  if (std::abs(sx) < 0.9999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    // Row 1 of R is (cx*sz, cx*cz, -sx).
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold roll into yaw.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  return {pitch * kRadToDeg, Wrap360(yaw * kRadToDeg), Wrap360(roll * kRadToDeg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len <= 1e-12f) return IdentityQuat();
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) <= 1e-6f) {
    // Looking along `up`: pick the world axis least parallel to the view as right.
    r = kRight - f * glm::dot(kRight, f);
    if (glm::length(r) <= 1e-6f) r = kForward - f * glm::dot(kForward, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Vec3 SafeNormalize(const Vec3& v) {
  const float len = glm::length(v);
  if (len <= 1e-12f) return Vec3(0.0f);
  return v / len;
}

}  // namespace kb
