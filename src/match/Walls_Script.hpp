#pragma once
// The solid parts of the stadium for what the rules move by transform: field
// players, keepers and a carried ball are pushed back out of the boards, the
// goal nets and the goal frame after every frame's moves, so nobody walks and
// no ball is dribbled through them. (A loose ball is stopped by the physics.)
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace kb {

class Collider;
class GameObject;
class Sphere;

class Walls_Script : public Component {
 public:
  // Pointers into its own scene, set at build or on start: the scene frees
  // those objects only when it unloads, with this one (scene.hpp).
  std::vector<Collider*> walls;  // scene: boards, nets, posts and crossbars
  Sphere* sphere = nullptr;      // scene
  float playerRadius = 0.35f;    // scene: field players' and keepers' reach
  float playerHeight = 1.8f;
  float ballRadius = 0.2f;

  void Start() override;
  void LateUpdate() override;

  // `p` moved out of every wall that a body of `radius` (standing from p.y to
  // p.y + height) overlaps, each time along the wall's shallowest side. The
  // walls are taken as they stood at this frame's LateUpdate.
  Vec3 PushedOut(Vec3 p, float radius, float bottom, float top) const;

 private:
  // A wall's world box as it stands this frame (colliders keep their bounds
  // until they move, and the stadium stands still), read once a frame rather
  // than once for every person.
  struct WallBox {
    Vec3 lo{0.0f}, hi{0.0f};
    bool active = false;  // shown and enabled this frame
  };
  void RefreshWallBoxes();
  // True when a body of `radius` at `p` lies, seen from above, wholly inside
  // the open ground no wall box reaches (PushedOut would leave it as it is).
  bool ClearOfWalls(const Vec3& p, float radius) const {
    return clearLo_.x <= p.x - radius && p.x + radius <= clearHi_.x && clearLo_.z <= p.z - radius &&
           p.z + radius <= clearHi_.z;
  }

  std::vector<GameObject*> people_;  // field players of both sides and both keepers
  std::vector<WallBox> boxes_;       // one per entry of `walls`, in its order
  // A rectangle on the ground, about the pitch's centre, that no active wall
  // box overlaps (x and z; y is ignored, which only makes it smaller): most
  // people stand well inside it, and the walls need not be tested one by one.
  Vec3 clearLo_{0.0f}, clearHi_{0.0f};
};

}  // namespace kb
