#pragma once
// Helpers shared by the match tests: the field-player clips, headings in
// degrees and a vector comparison.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation.hpp"
#include "platform/transform.hpp"

#define EXPECT_VEC_NEAR(a, b, tol)           \
  do {                                       \
    const ::kb::Vec3 va_ = (a), vb_ = (b);   \
    EXPECT_NEAR(va_.x, vb_.x, tol) << #a;    \
    EXPECT_NEAR(va_.y, vb_.y, tol) << #a;    \
    EXPECT_NEAR(va_.z, vb_.z, tol) << #a;    \
  } while (0)

namespace kb::testing {

// Every field-player clip; lengths 1 s so release points are easy to reason about.
inline void AddPlayerClips(Animation& a) {
  const char* once[] = {"starting", "starting_ball", "turn", "pass", "shoot", "tackle",
                        "jump_backwards_bucle", "fight", "saque_banda", "backwards", "saque_esquina"};
  for (const char* c : once) a.AddClip(c, 1.0f, false);
  for (const char* c : {"rest", "running", "running_ball"}) a.AddClip(c, 1.0f, true);
}

// Heading of the forward vector in degrees, 0..360, clockwise from +z seen from above.
inline float YawOf(const Transform& t) {
  const Vec3 f = t.forward();
  float deg = std::atan2(f.x, f.z) * kRadToDeg;
  if (deg < 0.0f) deg += 360.0f;
  return deg;
}

// Signed smallest difference a - b in degrees.
inline float AngleDiff(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace kb::testing
