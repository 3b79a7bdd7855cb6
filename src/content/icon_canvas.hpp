#pragma once
// Pictures drawn in code: a square RGBA canvas that fills anti-aliased shapes
// given as signed distances (negative inside, in pixels, y down), and the
// shapes the game's icons and shell art are made of.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.hpp"
#include "platform/math.hpp"

namespace kb::content {

inline constexpr float kPi = 3.14159265f;

class Canvas {
 public:
  explicit Canvas(int size) : size_(size), px_(static_cast<std::size_t>(size * size), Vec4(0.0f)) {}
  int size() const { return size_; }
  // Paints `colour` over the canvas where `distance` is negative.
  void Fill(const std::function<float(Vec2)>& distance, Vec4 colour);
  // Paints a vertical gradient from `top` to `bottom` (at y0..y1) inside the shape.
  void FillGradient(const std::function<float(Vec2)>& distance, Vec4 top, Vec4 bottom, float y0, float y1);
  std::shared_ptr<Texture> ToTexture(const std::string& name) const;

 private:
  void Blend(int x, int y, Vec4 colour, float cover);
  int size_;
  std::vector<Vec4> px_;
};

float Disc(Vec2 p, Vec2 c, float r);
float Ring(Vec2 p, Vec2 c, float r, float width);
float Box(Vec2 p, Vec2 lo, Vec2 hi);
float RoundBox(Vec2 p, Vec2 lo, Vec2 hi, float radius);
float Segment(Vec2 p, Vec2 a, Vec2 b, float width);
// Clockwise from twelve o'clock, the first `fraction` of a disc.
float Wedge(Vec2 p, Vec2 c, float r, float fraction);
// A five-pointed star, point up, of outer radius r and inner radius ri.
float Star(Vec2 p, Vec2 c, float r, float ri);

}  // namespace kb::content
