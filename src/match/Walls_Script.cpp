#include "match/Walls_Script.hpp"

#include <algorithm>
#include <cmath>

#include "match/Sphere.hpp"
#include "match/match_types.hpp"
#include "platform/physics.hpp"
#include "platform/runtime.hpp"

namespace kb {

namespace {
// A ball farther than this from its owner is not at its feet (a restart has
// just moved it): only the owner's body counts then.
constexpr float kCarryReach = 1.5f;
}  // namespace

void Walls_Script::Start() {
  Runtime& rt = runtime();
  people_.clear();
  for (const char* tag : {tags::kPlayerTeam1, tags::kOponentTeam})
    for (GameObject* o : rt.FindGameObjectsWithTag(tag)) people_.push_back(o);
  for (const char* tag : {tags::kGoalKeeper, tags::kGoalKeeperOponent})
    if (GameObject* k = rt.FindWithTag(tag)) people_.push_back(k);
}

void Walls_Script::RefreshWallBoxes() {
  boxes_.resize(walls.size());
  for (std::size_t i = 0; i < walls.size(); ++i) {
    const Collider* wall = walls[i];
    WallBox& box = boxes_[i];
    box.active = wall && wall->isActiveAndEnabled();
    if (!box.active) continue;
    const Bounds b = wall->bounds();
    box.lo = b.min();
    box.hi = b.max();
  }
  // Each box cuts the rectangle on the side that takes least from it; a box
  // over the centre leaves nothing clear.
  constexpr float kFar = 1e30f;
  clearLo_ = Vec3(-kFar, 0.0f, -kFar);
  clearHi_ = Vec3(kFar, 0.0f, kFar);
  for (const WallBox& box : boxes_) {
    if (!box.active) continue;
    const float cuts[4] = {box.lo.x, -box.hi.x, box.lo.z, -box.hi.z};  // distance of each side past the centre
    const int side = static_cast<int>(std::max_element(cuts, cuts + 4) - cuts);
    if (cuts[side] <= 0.0f) {
      clearLo_ = clearHi_ = Vec3(0.0f);
      clearHi_.x = -kFar;  // empty
      break;
    }
    switch (side) {
      case 0: clearHi_.x = std::min(clearHi_.x, box.lo.x); break;
      case 1: clearLo_.x = std::max(clearLo_.x, box.hi.x); break;
      case 2: clearHi_.z = std::min(clearHi_.z, box.lo.z); break;
      default: clearLo_.z = std::max(clearLo_.z, box.hi.z); break;
    }
  }
}

Vec3 Walls_Script::PushedOut(Vec3 p, float radius, float bottom, float top) const {
  for (const WallBox& box : boxes_) {
    if (!box.active) continue;
    const Vec3 lo = box.lo, hi = box.hi;
    if (top <= lo.y || bottom >= hi.y) continue;  // under the crossbar, over the boards
    const float left = p.x + radius - lo.x, right = hi.x - (p.x - radius);
    const float near = p.z + radius - lo.z, far = hi.z - (p.z - radius);
    if (left <= 0.0f || right <= 0.0f || near <= 0.0f || far <= 0.0f) continue;
    // Out by the shortest way: the side it came in by, as it moves a little a frame.
    const float dx = left < right ? -left : right;
    const float dz = near < far ? -near : far;
    if (std::fabs(dx) < std::fabs(dz))
      p.x += dx;
    else
      p.z += dz;
  }
  return p;
}

void Walls_Script::LateUpdate() {
  RefreshWallBoxes();
  GameObject* carrier = sphere ? sphere->owner : nullptr;
  for (GameObject* o : people_) {
    if (!o || !o->activeInHierarchy()) continue;
    Transform& t = o->transform();
    const Vec3 p = t.position();
    // A carrier keeps the ball at its feet off the walls too: it stops as far
    // from them as the ball lies ahead of it.
    float reach = playerRadius;
    if (o == carrier) {
      const float ahead = Length(sphere->transform().position() - p);
      if (ahead < kCarryReach) reach = std::max(reach, ahead + ballRadius);
    }
    if (ClearOfWalls(p, reach)) continue;
    const Vec3 q = PushedOut(p, reach, p.y, p.y + playerHeight);
    if (q == p) continue;
    t.SetPosition(q);
    if (o == carrier) sphere->transform().SetPosition(sphere->transform().position() + (q - p));
  }
}

}  // namespace kb
