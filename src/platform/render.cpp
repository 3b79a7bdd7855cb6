/*
 * Turns a camera's settings into view and projection matrices, and maps world points to pixels
 * with them. The drawing position is the transform plus viewShift, so each conversion here must
 * apply the shift.
 */
#include "platform/render.hpp"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"

namespace kb {

Mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // Our axes are x right, y up, z forward (a left-handed set). Mirroring z gives
  // the right-handed eye space that OpenGL projections expect.
  const Mat4 worldToLocal = t.worldToLocalMatrix();
  const Mat4 flipZ = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
  // Read right to left: moving the world by -viewShift equals moving the camera by +viewShift
  // along the world axes.
  return flipZ * worldToLocal * glm::translate(Mat4(1.0f), -viewShift);
}

Vec3 Camera::ViewPosition() const { return transform().position() + viewShift; }

Mat4 Camera::ProjectionMatrix(float aspect) const {
  if (orthographic) {
    const float h = orthographicSize;
    const float w = h * aspect;
    return glm::ortho(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspective(VerticalFieldOfView(aspect) * kDegToRad, aspect, nearClip, farClip);
}

float Camera::VerticalFieldOfView(float aspect) const {
  if (referenceAspect <= 0.0f || aspect <= 0.0f || aspect >= referenceAspect) return fieldOfView;
  // Scales the half-angle's tangent, not the angle: 90 degrees at reference aspect 2 gives tangent
  // 1, so at aspect 1 it becomes 2, about 126.9 degrees, and the width stays 2.
  const float halfTan = std::tan(fieldOfView * kDegToRad * 0.5f) * referenceAspect / aspect;
  return 2.0f * std::atan(halfTan) / kDegToRad;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec2 screen = runtime().screenSize();
  const float vw = viewport.z * screen.x;
  const float vh = viewport.w * screen.y;
  const float aspect = vh > 0.0f ? vw / vh : 1.0f;
  const Vec4 clip = ProjectionMatrix(aspect) * ViewMatrix() * Vec4(world, 1.0f);
  const float depthInFront = transform().InverseTransformPoint(world - viewShift).z;
  // A point in the camera's own plane has no projection, and dividing by w would give infinities.
  if (clip.w == 0.0f) return {0.0f, 0.0f, depthInFront};
  const Vec3 ndc = Vec3(clip) / clip.w;
  const float x = viewport.x * screen.x + (ndc.x * 0.5f + 0.5f) * vw;
  const float y = viewport.y * screen.y + (ndc.y * 0.5f + 0.5f) * vh;
  return {x, y, depthInFront};
}

}  // namespace kb
