#pragma once
// Vector and rotation types of the runtime, on GLM.
//
// Axes: +x is right, +y is up, +z is forward. A positive turn about the vertical
// axis turns +z towards +x (seen from above: clockwise). Angles in the public API
// are degrees unless a name says otherwise.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kb {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

inline Quat IdentityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Euler angles in degrees: yaw about y, pitch about x, roll about z, applied as
// y, then x, then z (each about the axes already turned by the previous one).
// Positive pitch tips +z downwards; positive yaw turns +z towards +x.
Quat EulerDegrees(const Vec3& pitchYawRoll);
// The inverse of EulerDegrees: (pitch, yaw, roll) in degrees, pitch in [-90, 90],
// yaw and roll in [0, 360).
Vec3 ToEulerDegrees(const Quat& q);

// A rotation whose forward (+z) points along `forward` and whose up is as close
// to `up` as possible. A zero `forward` gives the identity; a forward parallel to
// `up` keeps a stable right vector (+x).
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

// Length, or 0 for a zero vector, and a normalisation that leaves zero at zero
// (never NaN).
inline float Length(const Vec3& v) { return glm::length(v); }
Vec3 SafeNormalize(const Vec3& v);

}  // namespace kb
