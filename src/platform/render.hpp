#pragma once
// What renderers draw. These components hold data only; the desktop backend
// reads them after each frame. Headless runs ignore them.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/assets.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace kb {

// A camera. The runtime's main camera is the active object tagged "MainCamera".
class Camera : public Component {
 public:
  static constexpr bool kOnePerObject = true;  // one view per object
  float fieldOfView = 60.0f;  // vertical, degrees (at referenceAspect or wider)
  // > 0: on a screen narrower than this aspect (width / height), the vertical
  // field of view widens so the horizontal one stays what it is at this
  // aspect; what the scene frames side to side stays in view on a 4:3 window
  // or a phone held upright. 0: the vertical field of view is fixed.
  float referenceAspect = 0.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 10.0f;       // half the view height, for orthographic cameras
  Vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, w, h in [0, 1] of the screen, y up
  int depth = 0;                        // higher depth draws later (on top)
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // the layers it draws: bit n for GameObject::layer n
  Vec4 clearColor{0.45f, 0.62f, 0.85f, 1.0f};
  // Where the picture is taken from, relative to the transform's position
  // (world axes, same orientation). Scripts that keep the picture somewhere
  // (inside the stadium) move this, never the transform: play reads the
  // transform (the stick steers along its axes), so the drawing cannot feed
  // back into the match.
  Vec3 viewShift{0.0f};

  Vec3 ViewPosition() const;
  // World point to screen pixels: x right, y up from the bottom, z the distance
  // in front of the camera (negative: behind). Uses the runtime's screen size.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // The vertical field of view used on a screen of this aspect, degrees.
  float VerticalFieldOfView(float aspect) const;
};

// Draws a mesh with a material at the object's transform.
class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  bool castShadow = true;
};

// What a figure wears: the kit material (its texture tinted by its colour),
// and the colours of skin, hair and boots.
struct FigureDress {
  std::shared_ptr<Material> kit;
  Vec4 skin{0.85f, 0.65f, 0.5f, 1.0f};
  Vec4 hair{0.18f, 0.12f, 0.08f, 1.0f};
  Vec4 boots{0.08f, 0.08f, 0.09f, 1.0f};
};

// A posed figure (players and keepers): the renderer builds a low-poly body,
// dresses it, and poses it from the Animation component on the same object
// (its playing clip and that clip's normalized time), with the head turned by
// the transform `head` (a child object) if set.
class FigureRenderer : public Component, public FigureDress {
 public:
  std::string rig = "player";  // "player" or "keeper"
  Transform* head = nullptr;
};

// The same figure standing in a UI element's rectangle (the shop's cards and
// its preview), drawn in the element's place in the UI's draw order: over the
// card under it, under what is drawn later. It faces the viewer turned by
// `yaw` degrees (to its right) and turns on by `spin` degrees a second of
// unscaled time. Its object needs a UiRect; headless runs ignore it.
class UiFigure : public Component, public FigureDress {
 public:
  static constexpr bool kOnePerObject = true;
  float yaw = 0.0f;
  float spin = 0.0f;
};

// A particle effect; the renderer spawns particles while it plays.
class ParticleSystem : public Component {
 public:
  void Play() { playing_ = true; ++playCount_; }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  int playCount() const { return playCount_; }
  Vec4 color{1.0f, 0.9f, 0.2f, 1.0f};

 private:
  bool playing_ = false;
  int playCount_ = 0;
};

}  // namespace kb
