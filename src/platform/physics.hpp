#pragma once
// Rigid-body physics for scene objects (Bullet underneath; no game code sees it).
//
// Units: scene units (metres), seconds, kilograms; gravity (0, -9.81, 0).
// Physics runs in fixed steps of Time::fixedDeltaTime (0.02 s) at the top of a
// frame; a time scale of 0 runs no step. Before every step the pose and shape
// of every collider are taken from its transform (position, rotation, lossy
// scale); a game that sets the transform of a dynamic body moves the body there
// and keeps its velocity. After the step dynamic bodies write their pose and
// velocity back (velocity() reads the simulated velocity).
//
// Bodies: a collider on an object with an enabled, non-kinematic Rigidbody is
// simulated; one collider per body (the first enabled non-plane collider of the
// object, in creation order; further colliders on that object follow its
// transform). A Rigidbody without a collider is not simulated. Kinematic bodies
// and colliders without a body are moved only by their transforms (teleported:
// they push dynamic bodies out of overlaps but give them no velocity of their own).
//
// Forces (one step is 0.02 s):
//   ForceMode::Force         dv = F * 0.02 / mass, for the next step only
//   ForceMode::Acceleration  dv = a * 0.02
//   ForceMode::Impulse       dv = J / mass, at once
//   ForceMode::VelocityChange dv = v, at once
// Forces added between two steps add up and all act in the next step.
// Drag: every step, after forces and gravity, v *= 1 / (1 + drag * 0.02) (same
// rule for angularDrag and the spin). Colliders: restitution of a contact is the
// larger bounciness of the two, friction the mean of the two frictions.
//
// A sphere body moving more than a tenth of its radius per step is swept
// against solid colliders, so a fast body cannot pass through a thin one;
// trigger volumes are not swept and should be deeper than a body travels in
// one step (0.6 u at 30 u/s) minus its diameter.
//
// Reports, delivered after each step to the enabled components of the active
// objects on both sides, in a fixed order (trigger exits, then trigger enters
// and stays, then contacts; each group sorted by the colliders' creation order):
//   OnCollisionStay  every step, for each touching pair (deepest point within
//                    5 mm) of non-trigger colliders of which at least one has a
//                    non-kinematic rigid body;
//   OnTriggerEnter / OnTriggerStay / OnTriggerExit  for a trigger collider and
//                    any non-trigger collider whose shape overlaps it (bodies,
//                    kinematic bodies and colliders moved by their transforms
//                    alike). Two triggers never report each other, nor does a
//                    trigger report the ground plane. Enter comes on the first
//                    step of an overlap, then Stay on every step of it (the first
//                    too); Exit on the first step after it ends, or at once when
//                    either collider is disabled, hidden or destroyed (not while
//                    scenes unload; not for an overlap whose Enter a handler
//                    pre-empted by removing a collider).
// Reports describe the poses the step started from. Colliders on the same
// object never touch each other. The same scene, inputs
// and step sequence give bit-identical results.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace kb {

class Runtime;
class Rigidbody;

enum class ForceMode {
  Force,           // continuous force for one step: dv = F * step / mass
  Acceleration,    // dv = a * step
  Impulse,         // dv = J / mass
  VelocityChange,  // dv = v
};

// Axis-aligned world-space box.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half size
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  float bounciness = 0.0f;  // restitution, 0..1
  float friction = 0.6f;
  Vec3 center{0.0f};  // offset in the object's local frame

  // World-space bounds of the collider's shape.
  virtual Bounds bounds() const = 0;
  Rigidbody* attachedRigidbody() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Forces a rebuild of the shape before the next step (a change of size, axis or
  // scale is noticed without it).
  void MarkShapeDirty() { shapeDirty_ = true; }
  bool shapeDirty() const { return shapeDirty_; }
  void ClearShapeDirty() { shapeDirty_ = false; }

 protected:
  // The world bounds of a local box (`center`, half extents `half`) under the
  // object's transform, composed again only when the pose stamp, the centre or
  // the half extents differ from the last call: stadium walls and line volumes
  // stand still while the rules ask for their bounds every frame.
  Bounds TransformedBoxBounds(const Vec3& half) const;

 private:
  bool shapeDirty_ = true;
  // The last TransformedBoxBounds answer and what it was composed from.
  mutable Bounds boxBounds_{};
  mutable Vec3 boxCenter_{0.0f}, boxHalf_{0.0f};
  mutable std::uint64_t boxStamp_ = 0;  // 0: never composed
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  Bounds bounds() const override;
};

// A capsule along one local axis: 0 = x, 1 = y, 2 = z. `height` is the whole
// length including both caps.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction() const { return direction_; }
  void SetDirection(int axis);  // switchable while running
  Bounds bounds() const override;

 private:
  int direction_ = 1;
};

// A cylinder along one local axis (0 = x, 1 = y, 2 = z), flat ends: goal
// posts and crossbars, round where a ball meets them.
class CylinderCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // the whole length
  int direction = 1;    // set before the collider's first physics step
  Bounds bounds() const override;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};
  Bounds bounds() const override;
};

// The infinite ground: the plane y = (object's y), normal +y.
class PlaneCollider : public Collider {
 public:
  Bounds bounds() const override;
};

// A screen-space box for 2D point picking (no physics simulation).
class BoxCollider2D : public Component {
 public:
  Vec2 size{1.0f};
  Vec2 offset{0.0f};
  // True when the point (in the same 2D space as the object's x/y position) is inside.
  bool OverlapPoint(Vec2 p) const;
};

struct Collision {
  Collider* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;  // its object
  Rigidbody* rigidbody = nullptr;    // its body, if any
  Vec3 point{0.0f};             // deepest contact point, world space
  Vec3 normal{0.0f};            // unit, pointing from the other collider towards this one
  Vec3 relativeVelocity{0.0f};  // the other body's velocity minus this one's
};

// The physics world reads the fields, the kinematic flag and the velocities
// before every step, so a change takes effect in the next one.
class Rigidbody final : public Component {
 public:
  static constexpr bool kOnePerObject = true;  // one body per object
  float mass = 1.0f;
  float drag = 0.0f;          // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  bool useGravity = true;
  // While false the body meets only colliders that carry no Rigidbody (walls,
  // the ground) and triggers: it passes through every other body, kinematic or
  // not, and no contact between them is reported. Takes effect in the next step.
  bool collidesWithBodies = true;
  // Physics no longer moves a kinematic body: it stays where its transform puts it.
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool on);

  Vec3 velocity() const { return velocity_; }
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const Vec3& w);
  void AddForce(const Vec3& f, ForceMode mode = ForceMode::Force);
  // Forces pending for the next step (accumulated ForceMode::Force / Acceleration).
  Vec3 pendingForce() const { return pendingForce_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  bool kinematic_ = false;
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  Vec3 pendingForce_{0.0f};
};

// The runtime's physics world.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity{0.0f, -9.81f, 0.0f};

  // One fixed step, then its reports.
  void Step(float dt);
  // The first enabled BoxCollider2D of an active object containing `p`, or null
  // (creation order).
  BoxCollider2D* OverlapPoint2D(Vec2 p) const;
  // Steps run so far.
  std::uint64_t stepCount() const;
  // Gives the engine new caches (its pair lists, handles and contact pools),
  // whose order otherwise carries what earlier scenes did into how contacts
  // are solved: a scene then plays the same whatever ran before it. The
  // colliders still registered are built again at the next step. The runtime
  // calls it when a scene replaces the loaded ones.
  void StartAfresh();

  // Registration, used by the collider and rigid-body components.
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& b);
  void Remove(Rigidbody& b);

  struct Impl;

 private:
  Runtime& runtime_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kb
