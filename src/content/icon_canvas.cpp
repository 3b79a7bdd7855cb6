/*
 * Turns signed-distance shapes into pixels on a square float canvas and packs the result into a
 * texture. Fill and FillGradient sample the distance at each pixel centre, turn it into coverage
 * and hand it to Blend, which composites over what is already there, so later fills lie on top.
 * ToTexture only reads the canvas.
 */
#include "content/icon_canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kb::content {

// Source-over on straight alpha: colours are weighted by alpha, then divided by the resulting
// alpha. White at half cover on an empty pixel gives alpha 0.5 with rgb still 1, so soft edges
// don't darken. The caller keeps x and y inside the canvas.
void Canvas::Blend(int x, int y, Vec4 colour, float cover) {
  cover *= colour.a;
  if (cover <= 0.0f) return;
  Vec4& p = px_[static_cast<std::size_t>(y * size_ + x)];
  const float a = cover + p.a * (1.0f - cover);
  const Vec3 rgb = (Vec3(colour) * cover + Vec3(p) * p.a * (1.0f - cover)) / std::max(a, 1e-6f);
  p = Vec4(rgb, a);
}

void Canvas::Fill(const std::function<float(Vec2)>& distance, Vec4 colour) {
  for (int y = 0; y < size_; ++y)
    for (int x = 0; x < size_; ++x) {
      const float d = distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      // The edge is one pixel wide: d = -0.5 covers fully, 0 covers half, 0.5 nothing.
      Blend(x, y, colour, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
}

void Canvas::FillGradient(const std::function<float(Vec2)>& distance, Vec4 top, Vec4 bottom, float y0, float y1) {
  for (int y = 0; y < size_; ++y) {
    // The floor on the span avoids dividing by zero when y0 equals y1.
    const float t = std::clamp((static_cast<float>(y) + 0.5f - y0) / std::max(y1 - y0, 1e-3f), 0.0f, 1.0f);
    const Vec4 colour = glm::mix(top, bottom, t);
    for (int x = 0; x < size_; ++x) {
      const float d = distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      Blend(x, y, colour, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
  }
}

std::shared_ptr<Texture> Canvas::ToTexture(const std::string& name) const {
  auto tex = std::make_shared<Texture>();
  tex->name = name;
  tex->width = tex->height = size_;
  tex->pixels.reserve(px_.size());
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  // Red lands in the lowest byte and alpha in the highest: opaque red packs to 0xFF0000FF.
  for (const Vec4& p : px_)
    tex->pixels.push_back((byte(p.a) << 24) | (byte(p.b) << 16) | (byte(p.g) << 8) | byte(p.r));
  return tex;
}

float Disc(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
float Ring(Vec2 p, Vec2 c, float r, float width) { return std::abs(glm::length(p - c) - r) - width * 0.5f; }
float Box(Vec2 p, Vec2 lo, Vec2 hi) {
  const Vec2 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
  // Outside, the positive parts of q measure to the nearest side or corner; inside, the larger,
  // negative one does.
  const Vec2 q = glm::abs(p - c) - h;
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
}
float RoundBox(Vec2 p, Vec2 lo, Vec2 hi, float radius) {
  // Shrinks the box, then grows it back by radius, which rounds the corners; radius may be at most
  // half the shorter side.
  return Box(p, lo + Vec2(radius), hi - Vec2(radius)) - radius;
}
float Segment(Vec2 p, Vec2 a, Vec2 b, float width) {
  const Vec2 ab = b - a;
  // Clamping t gives round ends. a and b must differ, or this divides zero by zero.
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t)) - width * 0.5f;
}
float Wedge(Vec2 p, Vec2 c, float r, float fraction) {
  const Vec2 d = p - c;
  float angle = std::atan2(d.x, -d.y);  // 0 at the top, growing clockwise (y down)
  if (angle < 0.0f) angle += 2.0f * kPi;
  const float inside = fraction >= 1.0f ? 1.0f : (angle <= fraction * 2.0f * kPi ? 1.0f : 0.0f);
  return inside > 0.0f ? Disc(p, c, r) : 1.0f;
}

float Star(Vec2 p, Vec2 c, float r, float ri) {
  // The star's outline as ten corners; inside when a ray test says so, the
  // distance is the nearest edge's.
  Vec2 corners[10];
  for (int i = 0; i < 10; ++i) {
    const float a = static_cast<float>(i) * kPi / 5.0f;
    const float rad = i % 2 == 0 ? r : ri;
    corners[i] = c + Vec2(std::sin(a), -std::cos(a)) * rad;
  }
  float d = 1e9f;
  bool inside = false;
  for (int i = 0, j = 9; i < 10; j = i++) {
    const Vec2 a = corners[j], b = corners[i];
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    d = std::min(d, glm::length(p - (a + ab * t)));
    // Counts edges crossed to the right of p. Level edges fail the first test, so the division
    // never meets zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * ab.x) inside = !inside;
  }
  return inside ? -d : d;
}

}  // namespace kb::content
