#pragma once
// Rigid-body physics for scene objects (Bullet underneath; no game code sees it).
//
// Units: scene units (metres), seconds, kilograms; gravity (0, -9.81, 0).
// Physics runs in fixed steps of Time::fixedDeltaTime (0.02 s) at the top of a
// frame; a time scale of 0 runs no step. Before every step the pose of every
// collider is taken from its transform (a game that sets the transform of a
// dynamic body moves the body there and keeps its velocity); after the step
// dynamic bodies write their pose back to their transforms.
//
// Reports, delivered after each step to the components of both objects:
//   OnCollisionStay  every step, for each touching pair of non-trigger colliders
//                    of which at least one has a non-kinematic rigid body;
//   OnTriggerEnter / OnTriggerStay / OnTriggerExit  for a trigger collider and
//                    any other collider overlapping it (see Component).
// The same scene, inputs and step sequence give bit-identical results.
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
  bool Contains(const Vec3& p) const;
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

  // Called when a shape parameter changes so the physics world rebuilds the shape.
  void MarkShapeDirty() { shapeDirty_ = true; }
  bool shapeDirty() const { return shapeDirty_; }
  void ClearShapeDirty() { shapeDirty_ = false; }

 private:
  bool shapeDirty_ = true;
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
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Vec3 relativeVelocity{0.0f};
};

class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;          // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  bool useGravity = true;
  // Physics no longer moves a kinematic body: it stays where its transform puts it.
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool on);

  Vec3 velocity() const { return velocity_; }
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const Vec3& w);
  void AddForce(const Vec3& f, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& t, ForceMode mode = ForceMode::Force);
  // Clears the body's rotation (and spin) to identity.
  void ResetRotation();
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
  Vec3 pendingTorque_{0.0f};
  bool velocityDirty_ = false;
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
  // The first enabled BoxCollider2D of an active object containing `p`, or null.
  BoxCollider2D* OverlapPoint2D(Vec2 p) const;

  // Registration, used by the collider and rigid-body components.
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& b);
  void Remove(Rigidbody& b);
  void OnKinematicChanged(Rigidbody& b);
  void OnVelocityWritten(Rigidbody& b);

  struct Impl;

 private:
  Runtime& runtime_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kb
